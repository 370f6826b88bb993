#include <gtest/gtest.h>

#include <ostream>

#include <set>

#include "core/platform/downloads.hpp"
#include "core/platform/navigation.hpp"
#include "core/platform/opener.hpp"
#include "core/platform/profile.hpp"

namespace zanfora {
namespace {

TEST(Profile, DataFolderJoinedWithTheIdentifier) {
    EXPECT_EQ(profile_dir("/home/u/.local/share"), "/home/u/.local/share/com.pelluvia.zanfora");
    EXPECT_EQ(profile_dir("/home/u/.local/share/"), "/home/u/.local/share/com.pelluvia.zanfora");
}

struct NameCase {
    std::string suggested;
    std::set<std::string> existing;
    std::string path;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << "\"" << c.suggested << "\" -> " << c.path; }

class DownloadNaming : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadNaming, LastComponentNeverOverwriting) {
    const NameCase& c = GetParam();
    const auto exists = [&](const std::string& p) { return c.existing.contains(p); };
    EXPECT_EQ(unique_download_path("/dl", c.suggested, exists), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadNaming,
    ::testing::Values(NameCase{"x.png", {}, "/dl/x.png"},
                      NameCase{"x.png", {"/dl/x.png"}, "/dl/x (1).png"},
                      NameCase{"x.png", {"/dl/x.png", "/dl/x (1).png"}, "/dl/x (2).png"},
                      NameCase{"x.png", {"/dl/x (1).png"}, "/dl/x.png"},
                      NameCase{"archive.tar.gz", {"/dl/archive.tar.gz"}, "/dl/archive.tar (1).gz"},
                      NameCase{"README", {"/dl/README"}, "/dl/README (1)"},
                      NameCase{".hidden", {"/dl/.hidden"}, "/dl/.hidden (1)"},
                      NameCase{"../x.png", {}, "/dl/x.png"},
                      NameCase{"../../etc/x.png", {}, "/dl/x.png"},
                      NameCase{"/etc/x", {}, "/dl/x"},
                      NameCase{"a/b.png", {}, "/dl/b.png"},
                      NameCase{"a/b.png/", {}, "/dl/b.png"},
                      NameCase{"", {}, "/dl/download"},
                      NameCase{".", {}, "/dl/download"},
                      NameCase{"..", {}, "/dl/download"},
                      NameCase{"a/..", {}, "/dl/download"},
                      NameCase{"/", {"/dl/download"}, "/dl/download (1)"},
                      NameCase{"日本語.webp", {"/dl/日本語.webp"}, "/dl/日本語 (1).webp"}));

TEST(DownloadNaming, FolderWithTrailingSlash) {
    EXPECT_EQ(unique_download_path("/dl/", "x.png", [](const std::string&) { return false; }), "/dl/x.png");
}

struct UrlCase {
    std::string url;
    bool opener;
    Navigation navigation;
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.url; }

class Urls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(Urls, FilteredAndRouted) {
    EXPECT_EQ(opener_allows(GetParam().url), GetParam().opener) << GetParam().url;
    EXPECT_EQ(navigation_policy(GetParam().url), GetParam().navigation) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Urls,
    ::testing::Values(UrlCase{"https://example.com/", true, Navigation::External},
                      UrlCase{"http://example.com", true, Navigation::External},
                      UrlCase{"http://", true, Navigation::External},
                      UrlCase{"mailto:a@b.c", true, Navigation::External},
                      UrlCase{"tel:+81-3-0000", true, Navigation::External},
                      UrlCase{"ftp://example.com", false, Navigation::Refuse},
                      UrlCase{"file:///etc/passwd", false, Navigation::Refuse},
                      UrlCase{"javascript:alert(1)", false, Navigation::Refuse},
                      UrlCase{"https:example.com", false, Navigation::Refuse},
                      UrlCase{"httpx://a", false, Navigation::Refuse},
                      UrlCase{"", false, Navigation::Refuse},
                      UrlCase{"zanfora://localhost/index.html", false, Navigation::Allow},
                      UrlCase{"zanfora://localhost", false, Navigation::Allow},
                      UrlCase{"zanfora://localhost?x", false, Navigation::Allow},
                      UrlCase{"zanfora://localhost.evil/", false, Navigation::Refuse},
                      UrlCase{"zanfora://other/", false, Navigation::Refuse},
                      UrlCase{"data:image/png;base64,AAAA", false, Navigation::Allow},
                      UrlCase{"blob:zanfora://localhost/0b7c", false, Navigation::Allow},
                      UrlCase{"about:blank", false, Navigation::Allow},
                      UrlCase{"about:srcdoc", false, Navigation::Refuse}));

}  // namespace
}  // namespace zanfora
