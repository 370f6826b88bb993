// The text helpers of the core against the GLib functions they replaced: the
// pages are served with the same bytes, and the bridge reads the same Base64.
#include "core/assets/utf8.hpp"
#include "core/text/base64.hpp"
#include "core/text/hex.hpp"

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace zanfora {
namespace {

std::string hex_dump(std::string_view bytes) {
    std::string out;
    char two[4];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x ", c);
        out += two;
    }
    return out;
}

// What the served text was repaired with: GLib counts NUL as invalid, so the
// text between NULs was repaired and the NULs kept.
std::string glib_make_valid(std::string_view bytes) {
    std::string out;
    for (;;) {
        const auto nul = bytes.find('\0');
        const std::string_view piece = bytes.substr(0, nul);
        std::unique_ptr<gchar, decltype(&g_free)> valid(
            g_utf8_make_valid(piece.data(), static_cast<gssize>(piece.size())), &g_free);
        out += valid.get();
        if (nul == std::string_view::npos) return out;
        out += '\0';
        bytes.remove_prefix(nul + 1);
    }
}

// The bridge's Base64 reading before: its own strictness, then GLib's decoder.
std::optional<std::string> glib_decode_base64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    const std::size_t pad = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    const bool alphabet = std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(pad), [](char c) {
        return g_ascii_isalnum(c) || c == '+' || c == '/';
    });
    if (!alphabet) return std::nullopt;
    if (text.empty()) return std::string();
    gsize len = 0;
    std::unique_ptr<guchar, decltype(&g_free)> bytes(g_base64_decode(text.c_str(), &len), &g_free);
    return std::string(reinterpret_cast<const char*>(bytes.get()), len);
}

std::string glib_encode_base64(std::string_view bytes) {
    std::unique_ptr<gchar, decltype(&g_free)> text(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), &g_free);
    return text.get();
}

void expect_same_repair(std::string_view bytes) {
    ASSERT_EQ(utf8_make_valid(bytes), glib_make_valid(bytes)) << hex_dump(bytes);
}

TEST(GlibDifferential, Utf8RepairOnTheTable) {
    using namespace std::string_view_literals;
    const std::string_view cases[] = {
        ""sv, "plain ascii"sv, "a\0b"sv, "\0"sv, "\0\0\xff\0"sv,
        "\xE6\x97\xA5\xE6\x9C\xAC"sv,                  // 日本
        "\xF0\x9F\x98\x80"sv,                          // U+1F600
        "\xF4\x8F\xBF\xBF"sv, "\xF4\x90\x80\x80"sv,    // U+10FFFF, one above
        "\xED\x9F\xBF"sv, "\xED\xA0\x80"sv, "\xED\xBF\xBF"sv, "\xEE\x80\x80"sv,  // around the surrogates
        "\xEF\xBF\xBE"sv, "\xEF\xBF\xBF"sv, "\xEF\xB7\x90"sv,  // non-characters
        "\xC0\x80"sv, "\xC1\xBF"sv, "\xC2\x80"sv, "\xE0\x80\x80"sv, "\xE0\x9F\xBF"sv, "\xE0\xA0\x80"sv,
        "\xF0\x80\x80\x80"sv, "\xF0\x8F\xBF\xBF"sv, "\xF0\x90\x80\x80"sv,  // overlong and shortest
        "\xF5\x80\x80\x80"sv, "\xF8\x88\x80\x80\x80"sv, "\xFC\x84\x80\x80\x80\x80"sv, "\xFE"sv, "\xFF"sv,
        "\x80"sv, "\xBF"sv, "\x80\x80\x80"sv,          // lone continuation bytes
        "\xE6\x97"sv, "\xE6"sv, "\xF0\x9F\x98"sv, "a\xF0\x9F"sv, "\xE6\x97x"sv,  // cut sequences
        "\xE6\x97\xA5\xE6\x97"sv, "\xC3\x28"sv, "\xE2\x28\xA1"sv, "\xF0\x28\x8C\xBC"sv,
        "%FF.png"sv, "\xFF.png"sv, "\xE6\x97\xA5.txt"sv, "x\xE6\0\x97\xA5"sv,
    };
    for (const std::string_view bytes : cases) expect_same_repair(bytes);
}

TEST(GlibDifferential, Utf8RepairOfEveryShortSequence) {
    std::string bytes(2, '\0');
    for (int a = 0; a < 256; ++a) {
        bytes.resize(1);
        bytes[0] = static_cast<char>(a);
        expect_same_repair(bytes);
        bytes.resize(2);
        for (int b = 0; b < 256; ++b) {
            bytes[1] = static_cast<char>(b);
            expect_same_repair(bytes);
        }
    }
    // Three bytes after every lead of a longer sequence, the third from the
    // edges of the continuation range and beyond.
    bytes.resize(3);
    for (int a = 0xe0; a <= 0xff; ++a)
        for (int b = 0; b < 256; ++b)
            for (const int c : {0x00, 0x41, 0x7f, 0x80, 0x9f, 0xa0, 0xbf, 0xc0, 0xff}) {
                bytes = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                expect_same_repair(bytes);
            }
}

TEST(GlibDifferential, Utf8RepairOfGeneratedText) {
    // Pieces that make valid, cut and broken sequences when strung together.
    const std::string_view pieces[] = {"a", "\0", "\x80", "\xBF", "\xC2", "\xDF", "\xE0", "\xED", "\xEF", "\xF0",
                                       "\xF4", "\xF5", "\xFF", "\xA0", "\x90", "\x8F", "\xE6\x97\xA5",
                                       "\xF0\x9F\x98\x80", "\xED\xA0\x80", "%"};
    std::mt19937 random(20240607);  // fixed: the same inputs every run
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), length(0, 24);
    for (int round = 0; round < 100000; ++round) {
        std::string bytes;
        for (std::size_t n = length(random); n > 0; --n) bytes += pieces[pick(random)];
        expect_same_repair(bytes);
    }
    std::uniform_int_distribution<int> any_byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(length(random), '\0');
        for (char& c : bytes) c = static_cast<char>(any_byte(random));
        expect_same_repair(bytes);
    }
}

TEST(GlibDifferential, HexDigitsOfEveryByte) {
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const int glib = g_ascii_isxdigit(ch) ? g_ascii_xdigit_value(ch) : -1;
        EXPECT_EQ(hex_digit_value(ch), glib) << c;
    }
}

TEST(GlibDifferential, Base64BothWays) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any_byte(0, 255);
    for (std::size_t size = 0; size < 200; ++size) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(any_byte(random));
        const std::string text = encode_base64(bytes);
        ASSERT_EQ(text, glib_encode_base64(bytes)) << size;
        ASSERT_EQ(decode_base64(text), std::optional<std::string>(bytes)) << text;
    }
}

TEST(GlibDifferential, Base64ReadingOfAnyText) {
    using namespace std::string_literals;
    for (const std::string& text : {""s, "===="s, "A==="s, "AB=="s, "ABC="s, "ABCD"s, "AB=C"s, "A B="s, "AB\n="s,
                                   "ABC"s, "-_AA"s, "AP=="s, "AAB="s, "////"s, "++++"s, "AB==AB=="s, "\xff\xfe=="s})
        EXPECT_EQ(decode_base64(text), glib_decode_base64(text)) << text;
    // Texts of Base64 characters, padding and junk, of every length up to 12.
    const char alphabet[] = "AQgw+/=Z9a \n-_\x80";
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2), length(0, 12);
    for (int round = 0; round < 50000; ++round) {
        std::string text(length(random), '\0');
        for (char& c : text) c = alphabet[pick(random)];
        ASSERT_EQ(decode_base64(text), glib_decode_base64(text)) << text;
    }
}

}  // namespace
}  // namespace zanfora
