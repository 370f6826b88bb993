/*
 * Chooses the content type of a served file from its bytes first and its name second. The body is
 * compared with a table of binary signatures, then with markup openings, and only when neither
 * matches does the extension decide. The types returned are views of string literals, so they stay
 * valid after the path and body are gone.
 */
#include "core/assets/content_type.hpp"

#include <array>
#include <utility>

namespace zanfora {

namespace {

using namespace std::string_view_literals;

// Only s is upper-cased, so prefix must already be in capitals: "<html" matches "<HTML", but a
// lower-case prefix would match nothing.
bool ascii_istarts_with(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Markup is recognised as the web's sniffing rules do: optional leading white
// space, then one of these openings followed by a space or ">".
std::optional<std::string_view> sniff_markup(std::string_view body) {
    const auto start = body.find_first_not_of(" \t\n\f\r");
    if (start == std::string_view::npos) return std::nullopt;
    body.remove_prefix(start);
    static constexpr std::array html_openings{
        "<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv, "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv, "<DIV"sv,
        "<FONT"sv, "<TABLE"sv, "<A"sv, "<STYLE"sv, "<TITLE"sv, "<B"sv, "<BODY"sv, "<BR"sv, "<P"sv, "<!--"sv};
    for (const auto opening : html_openings) {
        // A body that ends right after the opening has no next character to test. The test also
        // separates "<B" from "<BR": for "<br>" the first fails on "r" and the later entry
        // matches.
        if (!ascii_istarts_with(body, opening) || body.size() == opening.size()) continue;
        const char next = body[opening.size()];
        if (next == ' ' || next == '>') return "text/html"sv;
    }
    if (body.starts_with("<?xml"sv)) return "text/xml"sv;
    return std::nullopt;
}

struct Signature {
    std::size_t offset;
    std::string_view magic;
    std::string_view type;
};

// The sv suffix keeps the zero bytes inside a magic, where a plain C string would end. "\x7F" and
// "\x00" stand apart from the text after them because E and a are hex digits and would be read
// into the escape.
constexpr std::array signatures{
    Signature{0, "wOFF"sv, "application/font-woff"sv},
    Signature{0, "wOF2"sv, "application/font-woff"sv},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"sv},
    Signature{0, "OTTO"sv, "font/otf"sv},
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"sv},
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"sv},
    Signature{0, "GIF87a"sv, "image/gif"sv},
    Signature{0, "GIF89a"sv, "image/gif"sv},
    Signature{8, "WEBP"sv, "image/webp"sv},  // after "RIFF" + size, checked below
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"sv},
    Signature{0, "%PDF-"sv, "application/pdf"sv},
    Signature{0, "PK\x03\x04"sv, "application/zip"sv},
    Signature{0, "\x1F\x8B\x08"sv, "application/gzip"sv},
    Signature{0, "\x7F" "ELF"sv, "application/x-executable"sv},
    Signature{0, "\x00" "asm"sv, "application/wasm"sv},
};

}  // namespace

std::optional<std::string_view> sniff_content_type(std::string_view body) {
    for (const auto& sig : signatures) {
        // Must come before substr, which throws when the offset lies past the end. WEBP needs at
        // least 8 + 4 = 12 bytes.
        if (body.size() < sig.offset + sig.magic.size()) continue;
        if (body.substr(sig.offset, sig.magic.size()) != sig.magic) continue;
        // Offset 8 serves as the mark of the WEBP entry, so another signature placed at 8 would
        // also be required to start with "RIFF".
        if (sig.offset == 8 && !body.starts_with("RIFF"sv)) continue;
        return sig.type;
    }
    return sniff_markup(body);
}

// The comparison is case-sensitive. No dot at all gives application/octet-stream, but an extension
// outside the table gives text/html, so "a.CSS" is text/html.
std::string_view content_type_for_extension(std::string_view requested_path) {
    const auto dot = requested_path.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream"sv;
    const std::string_view ext = requested_path.substr(dot + 1);
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"css"sv, "text/css"sv},
        {"less"sv, "text/css"sv},
        {"sass"sv, "text/css"sv},
        {"styl"sv, "text/css"sv},
        {"csv"sv, "text/csv"sv},
        {"html"sv, "text/html"sv},
        {"ico"sv, "image/vnd.microsoft.icon"sv},
        {"js"sv, "text/javascript"sv},
        {"mjs"sv, "text/javascript"sv},
        {"json"sv, "application/json"sv},
        {"jsonld"sv, "application/ld+json"sv},
        {"mp4"sv, "video/mp4"sv},
        {"bin"sv, "application/octet-stream"sv},
        {"rtf"sv, "application/rtf"sv},
        {"svg"sv, "image/svg+xml"sv},
        {"txt"sv, "text/plain"sv},
    };
    for (const auto& [e, type] : table) {
        if (e == ext) return type;
    }
    return "text/html"sv;
}

std::string_view content_type(std::string_view requested_path, std::string_view body) {
    // An SVG that opens with "<?xml" would otherwise be sniffed as text/xml.
    if (!requested_path.ends_with(".svg"sv)) {
        const auto sniffed = sniff_content_type(body);
        if (sniffed && *sniffed != "text/plain"sv) return *sniffed;
    }
    return content_type_for_extension(requested_path);
}

}  // namespace zanfora
