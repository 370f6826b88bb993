#include "core/assets/resolve.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <set>

namespace zanfora {
namespace {

struct PathCase {
    std::string url;
    std::string path;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.url; }

class RequestedPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(RequestedPath, Decodes) { EXPECT_EQ(requested_path(GetParam().url), GetParam().path); }

INSTANTIATE_TEST_SUITE_P(
    Steps, RequestedPath,
    ::testing::Values(PathCase{"zanfora://localhost", "index.html"},
                      PathCase{"zanfora://localhost/", "index.html"},
                      PathCase{"zanfora://localhost?x=1", "index.html"},
                      PathCase{"zanfora://localhost/#top", "index.html"},
                      PathCase{"zanfora://localhost/a/b.css?x=1#y", "a/b.css"},
                      PathCase{"zanfora://localhost/a#b?c", "a"},
                      PathCase{"zanfora://localhost/dir/", "dir"},
                      // Only one trailing "/" goes, and only one leading one.
                      PathCase{"zanfora://localhost/dir//", "dir/"},
                      PathCase{"zanfora://localhost//x", "/x"},
                      PathCase{"zanfora://localhost/index%2Ehtml", "index.html"},
                      PathCase{"zanfora://localhost/%E6%97%A5.txt", "\xE6\x97\xA5.txt"},
                      PathCase{"zanfora://localhost/a%20b", "a b"},
                      // Invalid UTF-8 after decoding becomes U+FFFD.
                      PathCase{"zanfora://localhost/%FF.png", "\xEF\xBF\xBD.png"},
                      PathCase{"zanfora://localhost/a%00b", std::string("a\0b", 3)},
                      // "%" without two hex digits stays as it is.
                      PathCase{"zanfora://localhost/100%", "100%"},
                      PathCase{"zanfora://localhost/%zz%4", "%zz%4"},
                      // A trailing "/" that was encoded is not removed.
                      PathCase{"zanfora://localhost/dir%2F", "dir/"}));

struct FallbackCase {
    std::string url;
    std::string key;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.url; }

class Fallbacks : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallbacks, FirstKeyFoundWins) {
    const std::set<std::string, std::less<>> keys{"/index.html", "/about.html", "/docs/index.html", "/docs",
                                                  "/guide/index.html"};
    const auto r = resolve(GetParam().url, [&](std::string_view k) { return keys.contains(k); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->key, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Order, Fallbacks,
                         ::testing::Values(FallbackCase{"zanfora://localhost/about", "/about.html"},
                                           FallbackCase{"zanfora://localhost/docs", "/docs"},
                                           FallbackCase{"zanfora://localhost/guide", "/guide/index.html"},
                                           FallbackCase{"zanfora://localhost/guide/", "/guide/index.html"},
                                           FallbackCase{"zanfora://localhost/nothing", "/index.html"},
                                           FallbackCase{"zanfora://localhost/", "/index.html"}));

TEST(Resolve, KeepsTheRequestedPathForTheContentType) {
    const auto r = resolve("zanfora://localhost/missing.png", [](std::string_view k) { return k == "/index.html"; });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->key, "/index.html");
    EXPECT_EQ(r->requested_path, "missing.png");
}

TEST(Resolve, FailsOnlyWithoutThePage) {
    EXPECT_FALSE(resolve("zanfora://localhost/x", [](std::string_view) { return false; }));
}

}  // namespace
}  // namespace zanfora
