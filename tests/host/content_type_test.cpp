/*
 * Checks how content_type picks a MIME type from a path and the body served for it. Both tables
 * feed the one parameterised test: the first gives bodies whose leading bytes should decide, the
 * second bodies without a known signature, so that the name decides.
 */
#include "core/assets/content_type.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace zanfora {
namespace {

using namespace std::string_literals;

struct Case {
    std::string path;
    std::string body;
    std::string type;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a parameter; the body is
// left out because it can hold binary bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.path << " -> " << c.type; }

class ContentType : public ::testing::TestWithParam<Case> {};

TEST_P(ContentType, Chosen) {
    const Case& c = GetParam();
    EXPECT_EQ(content_type(c.path, c.body), c.type) << c.path;
}

const std::string kHtml = "<!DOCTYPE html>\n<html lang=\"ja\"></html>";
// The s suffix keeps the NUL bytes: made from a plain literal, the string would end after the
// eight signature bytes.
const std::string kPng = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s;

// Most names here disagree with their body, so a right answer can't have come from the extension:
// "a.txt" with PNG bytes is image/png. RIFX differs from RIFF by one letter and falls through to
// the name, which has no dot and gives application/octet-stream.
INSTANTIATE_TEST_SUITE_P(
    Signatures, ContentType,
    ::testing::Values(
        Case{"missing.png", kHtml, "text/html"},             // the page under an image name
        Case{"index.js", "  \n<HTML>x", "text/html"},          // leading white space, any case
        Case{"x.css", "<p>hi</p>", "text/html"},
        Case{"x.css", "<pre>x", "text/css"},                   // "<p" must end the tag name
        Case{"a.bin", "wOF2\0\1\0\0"s, "application/font-woff"},
        Case{"a.woff", "wOFF\0\1\0\0"s, "application/font-woff"},
        Case{"a.txt", kPng, "image/png"},
        Case{"a", "\xFF\xD8\xFF\xE0"s, "image/jpeg"},
        Case{"a", "GIF89a....", "image/gif"},
        Case{"a", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
        Case{"a", "RIFX\x10\0\0\0WEBPVP8 "s, "application/octet-stream"},
        Case{"favicon", "\0\0\1\0\1\0"s, "image/vnd.microsoft.icon"},
        // ".svg" skips the signature check.
        Case{"logo.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
        Case{"logo.svg", kHtml, "image/svg+xml"}));

// Two fallbacks are kept apart: a name without a dot gives application/octet-stream, an unknown
// extension gives text/html. "dir.v2/file" has the extension "v2/file" and "a." an empty one, so
// both are text/html.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ContentType,
    ::testing::Values(Case{"a.css", "", "text/css"}, Case{"a.less", "", "text/css"}, Case{"a.sass", "", "text/css"},
                      Case{"a.styl", "", "text/css"}, Case{"a.csv", "", "text/csv"},
                      Case{"a.html", "", "text/html"}, Case{"a.ico", "", "image/vnd.microsoft.icon"},
                      Case{"a.js", "// js", "text/javascript"}, Case{"a.mjs", "", "text/javascript"},
                      Case{"a.json", "{}", "application/json"}, Case{"a.jsonld", "", "application/ld+json"},
                      Case{"a.mp4", "", "video/mp4"}, Case{"a.bin", "", "application/octet-stream"},
                      Case{"a.rtf", "", "application/rtf"}, Case{"a.svg", "", "image/svg+xml"},
                      Case{"a.txt", "plain", "text/plain"},
                      // Compared exactly, after the last "." of the whole path.
                      Case{"A.CSS", "", "text/html"}, Case{"a.min.js", "", "text/javascript"},
                      Case{"dir.v2/file", "", "text/html"}, Case{"a.", "", "text/html"},
                      Case{"a.woff2", "", "text/html"}, Case{"README", "", "application/octet-stream"},
                      Case{"assets/js/x", "", "application/octet-stream"}));

}  // namespace
}  // namespace zanfora
