/*
 * Checks how an address of the app becomes the key of a bundled asset. First comes the decoding of
 * the address into a requested path, then the search for a key, where a lambda over a small set
 * stands in for the real assets. The last tests cover what is reported when the search falls back
 * to the page, and when even that is absent.
 */
#include "core/assets/resolve.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <set>

namespace zanfora {
namespace {

// `path` is the decoded path without its leading "/"; the keys further down do have one.
struct PathCase {
    std::string url;
    std::string path;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.url; }

class RequestedPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(RequestedPath, Decodes) { EXPECT_EQ(requested_path(GetParam().url), GetParam().path); }

// The rows fix the order of the steps. Query and fragment are cut at whichever comes first, so
// "/a#b?c" gives "a". The outer slashes go before the percent decoding, which is why "/dir/" gives
// "dir" but "/dir%2F" keeps its slash. An empty path means "index.html".
INSTANTIATE_TEST_SUITE_P(
    Steps, RequestedPath,
    ::testing::Values(PathCase{APP_ORIGIN, "index.html"},
                      PathCase{APP_ORIGIN "/", "index.html"},
                      PathCase{APP_ORIGIN "?x=1", "index.html"},
                      PathCase{APP_ORIGIN "/#top", "index.html"},
                      PathCase{APP_ORIGIN "/a/b.css?x=1#y", "a/b.css"},
                      PathCase{APP_ORIGIN "/a#b?c", "a"},
                      PathCase{APP_ORIGIN "/dir/", "dir"},
                      // Only one trailing "/" goes, and only one leading one.
                      PathCase{APP_ORIGIN "/dir//", "dir/"},
                      PathCase{APP_ORIGIN "//x", "/x"},
                      PathCase{APP_ORIGIN "/index%2Ehtml", "index.html"},
                      PathCase{APP_ORIGIN "/%E6%97%A5.txt", "\xE6\x97\xA5.txt"},
                      PathCase{APP_ORIGIN "/a%20b", "a b"},
                      // Invalid UTF-8 after decoding becomes U+FFFD.
                      PathCase{APP_ORIGIN "/%FF.png", "\xEF\xBF\xBD.png"},
                      PathCase{APP_ORIGIN "/a%00b", std::string("a\0b", 3)},
                      // "%" without two hex digits stays as it is.
                      PathCase{APP_ORIGIN "/100%", "100%"},
                      PathCase{APP_ORIGIN "/%zz%4", "%zz%4"},
                      // A trailing "/" that was encoded is not removed.
                      PathCase{APP_ORIGIN "/dir%2F", "dir/"}));

// `key` is the asset expected to be served, which may differ from what `url` asks for.
struct FallbackCase {
    std::string url;
    std::string key;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.url; }

class Fallbacks : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallbacks, FirstKeyFoundWins) {
    // "/docs" and "/docs/index.html" are both present so that the exact key has a rival to win
    // against. The transparent std::less<> lets contains() take the string_view without building a
    // string.
    const std::set<std::string, std::less<>> keys{"/index.html", "/about.html", "/docs/index.html", "/docs",
                                                  "/guide/index.html"};
    const auto r = resolve(GetParam().url, [&](std::string_view k) { return keys.contains(k); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->key, GetParam().key);
}

// "/about" is no key, so ".html" is added; "/guide" has neither that nor an exact match and ends
// at its index page. An address that matches nothing gets "/index.html".
INSTANTIATE_TEST_SUITE_P(Order, Fallbacks,
                         ::testing::Values(FallbackCase{APP_ORIGIN "/about", "/about.html"},
                                           FallbackCase{APP_ORIGIN "/docs", "/docs"},
                                           FallbackCase{APP_ORIGIN "/guide", "/guide/index.html"},
                                           FallbackCase{APP_ORIGIN "/guide/", "/guide/index.html"},
                                           FallbackCase{APP_ORIGIN "/nothing", "/index.html"},
                                           FallbackCase{APP_ORIGIN "/", "/index.html"}));

// The key names the page that is served, but the requested path must stay "missing.png"; were it
// replaced by the page's, the content type could no longer follow what was asked for.
TEST(Resolve, KeepsTheRequestedPathForTheContentType) {
    const auto r = resolve(APP_ORIGIN "/missing.png", [](std::string_view k) { return k == "/index.html"; });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->key, "/index.html");
    EXPECT_EQ(r->requested_path, "missing.png");
}

// With no key found, not even the page, the result is empty, so callers must test it before
// reading the key.
TEST(Resolve, FailsOnlyWithoutThePage) {
    EXPECT_FALSE(resolve(APP_ORIGIN "/x", [](std::string_view) { return false; }));
}

}  // namespace
}  // namespace zanfora
