// serve() against the real packed table of the page folder.
#include "core/assets/serve.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "core/assets/brotli.hpp"
#include "core/assets/packed.hpp"
#include "test_support.hpp"

namespace zanfora {
namespace {

// Names are compared exactly, case included, and the first match wins. The "<absent>" marker keeps
// a missing header distinct from one sent with an empty value, and it shows up as such in a failed
// comparison.
std::string header(const Response& r, std::string_view name) {
    for (const auto& [k, v] : r.headers) {
        if (k == name) return v;
    }
    return "<absent>";
}

// Binary mode matters on Windows, where text mode would turn CRLF into LF and the bytes would no
// longer equal the served body. A path that cannot be opened reads as an empty string.
std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Case {
    std::string url;
    std::string expected_file;  // inside the page folder
    std::string type;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as raw object bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.url; }

class ServeTable : public ::testing::TestWithParam<Case> {};

TEST_P(ServeTable, AnswersWithTheFileAndType) {
    const Case& c = GetParam();
    const Response r = serve(c.url);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(header(r, "Content-Type"), c.type);
    EXPECT_EQ(r.body, file_bytes(std::filesystem::path(ZANFORA_DIST_DIR) / c.expected_file));
}

// The cases fix the lookup rules: query and fragment are dropped, %2E and %2F are decoded before
// the lookup, and a trailing slash is ignored. A path that matches no file, even one ending in
// .png or .js, gets index.html with status 200 instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Resolver, ServeTable,
    ::testing::Values(Case{APP_ORIGIN "/", "index.html", "text/html"},
                      Case{APP_ORIGIN, "index.html", "text/html"},
                      Case{APP_ORIGIN "/index.html", "index.html", "text/html"},
                      Case{APP_ORIGIN "/index.html?x=1#top", "index.html", "text/html"},
                      Case{APP_ORIGIN "/index%2Ehtml", "index.html", "text/html"},
                      Case{APP_ORIGIN "/index", "index.html", "text/html"},
                      Case{APP_ORIGIN "/anything/at/all", "index.html", "text/html"},
                      Case{APP_ORIGIN "/missing.png", "index.html", "text/html"},
                      Case{APP_ORIGIN "/missing.js", "index.html", "text/html"},
                      Case{APP_ORIGIN "/tailwind.css", "tailwind.css", "text/css"},
                      Case{APP_ORIGIN "/tailwind.css/", "tailwind.css", "text/css"},
                      Case{APP_ORIGIN "/assets/css/fonts.css", "assets/css/fonts.css", "text/css"},
                      Case{APP_ORIGIN "/assets/js/three.min.js", "assets/js/three.min.js", "text/javascript"},
                      Case{APP_ORIGIN "/assets/js/feather.min.js?v=2", "assets/js/feather.min.js",
                           "text/javascript"},
                      Case{APP_ORIGIN "/assets%2Fjs%2Fthree.min.js", "assets/js/three.min.js",
                           "text/javascript"}));

TEST(Serve, ThreeIsServedWhole) {
    const Response r = serve(APP_ORIGIN "/assets/js/three.min.js");
    // A fixed byte count, independent of the file on disk, so it has to be updated whenever the
    // script is replaced.
    EXPECT_EQ(r.body.size(), 603445u);
}

TEST(Serve, HeadersAreOriginTypeAndForPagesTheFramePolicy) {
    const Response page = serve(APP_ORIGIN "/index.html");
    EXPECT_EQ(header(page, "Access-Control-Allow-Origin"), APP_ORIGIN);
    EXPECT_EQ(header(page, "Content-Security-Policy"), "frame-src 'self'");
    std::set<std::string> names;
    for (const auto& [k, v] : page.headers) names.insert(k);
    // Comparing whole sets makes an unexpected extra header fail as well as a missing one; a
    // repeated name would collapse into one.
    EXPECT_EQ(names, (std::set<std::string>{"Access-Control-Allow-Origin", "Content-Type", "Content-Security-Policy"}));
    const Response script = serve(APP_ORIGIN "/assets/js/three.min.js");
    names.clear();
    for (const auto& [k, v] : script.headers) names.insert(k);
    EXPECT_EQ(names, (std::set<std::string>{"Access-Control-Allow-Origin", "Content-Type"}));
}

TEST(Serve, EveryFontTheRulesNameIsServedAsAFont) {
    // The body is copied into a named string because the regex iterators point into it for the
    // whole loop.
    const std::string css = serve(APP_ORIGIN "/assets/css/fonts.css").body;
    // Captures the file name between ../fonts/ and the closing quote. The raw string needs its own
    // delimiter, since the pattern itself contains a parenthesis followed by a quote.
    const std::regex url(R"re(url\("\.\./fonts/([^"]+)"\))re");
    std::size_t count = 0;
    for (auto it = std::sregex_iterator(css.begin(), css.end(), url); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const Response r = serve(APP_ORIGIN "/assets/fonts/" + name);
        EXPECT_EQ(header(r, "Content-Type"), "application/font-woff") << name;
        EXPECT_EQ(r.body, file_bytes(std::filesystem::path(ZANFORA_DIST_DIR) / "assets/fonts" / name)) << name;
        ++count;
    }
    // Without this, a style sheet in which the pattern matches nothing would pass with no font
    // checked.
    EXPECT_GT(count, 0u);
}

TEST(Packed, EveryEntryUnpacksToItsFile) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZANFORA_DIST_DIR)) {
        // The bool adds 1 for a regular file and 0 for a folder.
        files += entry.is_regular_file();
    }
    ASSERT_EQ(packed::entries().size(), files);
    for (const auto& e : packed::entries()) {
        const auto body = brotli_decompress(packed::blob().subspan(e.offset, e.length));
        ASSERT_TRUE(body) << e.key;
        // The key's first character is dropped to leave a path relative to the page folder;
        // joining a path that starts with a slash would replace that folder.
        EXPECT_EQ(*body, file_bytes(std::filesystem::path(ZANFORA_DIST_DIR) / std::string(e.key.substr(1)))) << e.key;
    }
}

TEST(Packed, ScriptHashesAreThoseOfTheServedScripts) {
    const auto hashes = packed::script_hashes();
    // The count is asserted first because the next lines index the list, whose order is also
    // fixed: feather, then three.
    ASSERT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes[0], test::csp_sha256(serve(APP_ORIGIN "/assets/js/feather.min.js").body));
    EXPECT_EQ(hashes[1], test::csp_sha256(serve(APP_ORIGIN "/assets/js/three.min.js").body));
    EXPECT_TRUE(packed::inline_script_hashes().empty());
}

}  // namespace
}  // namespace zanfora
