/*
 * Carries dropped files from the uri-list text to the page. read_uri_list splits the text into
 * entries, using local_path_of for the path and name_of for the name shown. Once the contents have
 * been read, drop_script packs the files into one event as JSON. An entry that is not a usable
 * local file stays in the list without a path.
 */
#include "core/platform/drop.hpp"

#include <nlohmann/json.hpp>

#include "core/assets/utf8.hpp"
#include "core/text/base64.hpp"
#include "core/text/hex.hpp"

namespace zanfora {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

std::string name_of(const DropEntry& entry) {
    // Without a local path the URI itself is the only name there is to show.
    if (!entry.path) return entry.uri;
    // The last component, shown as text: bytes that are not UTF-8 become U+FFFD.
    const std::string& path = *entry.path;
    const auto slash = path.find_last_of('/');
    return utf8_make_valid(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A path's percent-escapes decoded; none for a broken escape, or one that would hide a NUL or a
// separator inside a name.
std::optional<std::string> decoded_path(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        // Both digits must lie inside the text: in "a%4" the escape starts at 1, and 1 + 2 reaches
        // the size 3, so the path is refused.
        if (i + 2 >= path.size()) return std::nullopt;
        const int high = hex_digit_value(path[i + 1]);
        const int low = hex_digit_value(path[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        // Checked after decoding, since "%2F" would otherwise add a path component and "%00" would
        // end the path early in C calls.
        if (byte == '\0' || byte == '/') return std::nullopt;
        out += byte;
        i += 2;
    }
    return out;
}

}  // namespace

std::optional<std::string> local_path_of(const std::string& uri) {
    constexpr std::string_view kScheme = "file://";
    const std::string_view text(uri);
    if (text.size() < kScheme.size() || !ascii_iequals(text.substr(0, kScheme.size()), kScheme)) return std::nullopt;
    const std::string_view rest = text.substr(kScheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !ascii_iequals(host, "localhost")) return std::nullopt;
    // A fragment or a query is no part of a file's name.
    const std::string_view path = rest.substr(slash);
    // Must run before decoding: a literal "#" is refused here, while "%23" passes and becomes a
    // "#" in the file name.
    if (path.find_first_of("#?") != std::string_view::npos) return std::nullopt;
    return decoded_path(path);
}

std::vector<DropEntry> read_uri_list(std::string_view text) {
    std::vector<DropEntry> entries;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        const std::string_view line = trimmed(text.substr(0, end));
        // Only one line-end character is dropped, so CRLF yields an extra empty line, which the
        // next check skips. Without a line end the rest is the last line, and emptying the text
        // ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        DropEntry entry{std::string(line), local_path_of(std::string(line)), {}};
        entry.name = name_of(entry);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string drop_script(const std::vector<DroppedFile>& files) {
    auto list = nlohmann::json::array();
    for (const DroppedFile& file : files) {
        nlohmann::json data = nullptr;
        // Tests whether the content is present, not its length, so an empty file that was read is
        // still encoded instead of being sent as null.
        if (file.bytes) {
            data = encode_base64(*file.bytes);
        }
        list.push_back({{"name", file.name},
                        {"size", file.size},
                        {"data", std::move(data)},
                        {"error", file.error.empty() ? nlohmann::json(nullptr) : nlohmann::json(file.error)}});
    }
    // JSON is a JavaScript expression; names that are not valid UTF-8 are shown with U+FFFD.
    const std::string detail =
        nlohmann::json{{"files", std::move(list)}}.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    // The dump above escapes non-ASCII characters, so the detail is plain ASCII inside the script.
    return std::string("window.dispatchEvent(new CustomEvent('") + kDropEvent + "', {detail: " + detail + "}));";
}

}  // namespace zanfora
