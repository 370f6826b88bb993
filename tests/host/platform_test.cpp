/*
 * Checks the host's small platform rules by calling them directly: where the profile folder lies,
 * what a download is saved as, and which addresses are opened outside, shown in the view or
 * refused. Most cases sit in tables, each row handed to a parameterized test that makes one or two
 * calls and compares the results. Whether a name is taken is answered by a lambda, so the naming
 * tests create no downloads and need no folder. One naming test reads its rows from a JSON file of
 * cases and stops at once if that cannot be opened.
 */
#include <gtest/gtest.h>
#include "test_support.hpp"

#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/assets/utf8.hpp"

#include <nlohmann/json.hpp>
#include "core/platform/downloads.hpp"
#include "core/platform/navigation.hpp"
#include "core/platform/opener.hpp"
#include "core/platform/profile.hpp"

namespace zanfora {
namespace {

TEST(Profile, DataFolderJoinedWithTheIdentifier) {
    // Both spellings of the data folder must give one profile path: a trailing "/" is not doubled.
    EXPECT_EQ(profile_dir("/home/u/.local/share"), "/home/u/.local/share/com.pelluvia.zanfora");
    EXPECT_EQ(profile_dir("/home/u/.local/share/"), "/home/u/.local/share/com.pelluvia.zanfora");
}

// `existing` holds whole paths, not bare names, because the naming code asks about the joined
// path: "/dl/x.png", not "x.png".
struct NameCase {
    std::string suggested;
    std::set<std::string> existing;
    std::string path;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter; without it a
// struct like this is shown as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << "\"" << c.suggested << "\" -> " << c.path; }

class DownloadNaming : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadNaming, OneWholeNameNeverOverwriting) {
    const NameCase& c = GetParam();
    // Stands in for the file system, so a row decides exactly which paths are taken.
    const auto exists = [&](const std::string& p) { return c.existing.contains(p); };
    EXPECT_EQ(unique_download_path("/dl", c.suggested, exists), c.path);
}

// Separators and control characters turn into "-", and dots and spaces are trimmed from both ends:
// "../x.png" becomes "..-x.png" and then "-x.png", while "a/.." ends as "a-". If nothing is left
// the name is "download". The counter goes before the last extension and takes the first free
// number, so with "x.png" and "x (1).png" there the result is "x (2).png". The row with a NUL
// passes its length, 8, since a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, DownloadNaming,
    ::testing::Values(NameCase{"x.png", {}, "/dl/x.png"},
                      NameCase{"x.png", {"/dl/x.png"}, "/dl/x (1).png"},
                      NameCase{"x.png", {"/dl/x.png", "/dl/x (1).png"}, "/dl/x (2).png"},
                      NameCase{"x.png", {"/dl/x (1).png"}, "/dl/x.png"},
                      NameCase{"archive.tar.gz", {"/dl/archive.tar.gz"}, "/dl/archive.tar (1).gz"},
                      NameCase{"README", {"/dl/README"}, "/dl/README (1)"},
                      // A leading dot would hide the file.
                      NameCase{".hidden", {}, "/dl/hidden"},
                      NameCase{"My video: part 1/2.png", {}, "/dl/My video- part 1-2.png"},
                      NameCase{"../x.png", {}, "/dl/-x.png"},
                      NameCase{"../../etc/x.png", {}, "/dl/-..-etc-x.png"},
                      NameCase{"/etc/x", {}, "/dl/-etc-x"},
                      NameCase{"a/b.png", {}, "/dl/a-b.png"},
                      NameCase{"a/b.png/", {}, "/dl/a-b.png-"},
                      NameCase{R"(a\b:c*d?e"f<g>h|i.png)", {}, "/dl/a-b-c-d-e-f-g-h-i.png"},
                      NameCase{"tab\tnew\nline\x7F.png", {}, "/dl/tab-new-line-.png"},
                      NameCase{std::string("nul\0.png", 8), {}, "/dl/nul-.png"},
                      // C1 controls are two bytes in UTF-8, each one "-"; other two-byte characters stay.
                      NameCase{"c1\xC2\x85\xC2\x9F\xC2\xA0\xC3\xA9.png", {}, "/dl/c1--\xC2\xA0\xC3\xA9.png"},
                      NameCase{" . x.png . ", {}, "/dl/x.png"},
                      NameCase{"", {}, "/dl/download"},
                      NameCase{".", {}, "/dl/download"},
                      NameCase{"..", {}, "/dl/download"},
                      NameCase{" . . ", {}, "/dl/download"},
                      NameCase{"a/..", {}, "/dl/a-"},
                      NameCase{"/", {"/dl/-"}, "/dl/- (1)"},
                      NameCase{"日本語.webp", {"/dl/日本語.webp"}, "/dl/日本語 (1).webp"}));

// The page makes its names by the same rule, so every name it makes is saved as it is.
TEST(DownloadNaming, KeepsEveryNameThePageMakes) {
    std::ifstream file(ZANFORA_CASES_DIR "/file-names.json");
    ASSERT_TRUE(file) << "cannot read " ZANFORA_CASES_DIR "/file-names.json";
    const auto table = nlohmann::json::parse(file);
    // An empty or nearly empty table would let the loop below pass without testing much.
    ASSERT_GT(table.at("names").size(), 10U);
    // A row is a pair: what was typed, then the name made from it.
    for (const auto& row : table.at("names")) {
        const std::string made = row.at(1).get<std::string>();
        EXPECT_EQ(safe_download_name(made), made) << "typed " << row.at(0).dump();
        // What was typed, sent as it is, still names a file inside the folder.
        const std::string typed = row.at(0).get<std::string>() + ".png";
        // Checks only that no separator survives; the exact name for raw input is the business of
        // the table above.
        EXPECT_EQ(safe_download_name(typed).find('/'), std::string::npos) << row.at(0).dump();
    }
}

// Counts pieces, not bytes: repeat("日", 83) is 249 bytes long.
std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Unlike NameCase, a row says how many attempts fail rather than which paths exist, so it need not
// spell out the long names in between.
struct LongCase {
    std::string why;
    std::string suggested;
    std::size_t taken;  // how many of the names tried before exist already
    std::string name;
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.why; }

class LongNames : public ::testing::TestWithParam<LongCase> {};

// Every name the file system would refuse is shortened on whole characters, keeping the extension
// and the counter, to at most 255 bytes.
TEST_P(LongNames, FitTheFileSystem) {
    const LongCase& c = GetParam();
    std::vector<std::string> tried;
    // The path is recorded before the answer, so the count includes the current attempt. With
    // `taken` 1 the first call says "exists" and the second "free", which gives " (1)"; with 10
    // the plain name and (1) to (9) are refused and " (10)" is kept.
    const auto exists = [&](const std::string& p) {
        tried.push_back(p);
        return tried.size() <= c.taken;
    };
    const std::string path = unique_download_path("/dl", c.suggested, exists);
    ASSERT_TRUE(path.starts_with("/dl/"));
    // Drops the four bytes of "/dl/", since the limit is on the name and not on the path.
    const std::string name = path.substr(4);
    EXPECT_EQ(name, c.name);
    // Looks at the refused attempts as well as the final one: a name too long for the file system
    // must not even be asked about.
    for (const std::string& p : tried) {
        EXPECT_LE(p.size() - 4, kMaxNameBytes) << p;
        // Repairing changes invalid text, so an unchanged path shows that no character was cut in
        // the middle.
        EXPECT_EQ(utf8_make_valid(p), p) << p;  // valid UTF-8
    }
}

// The stem gets what the extension and counter leave of 255 bytes. For ".png" that is 251, with "
// (1)" 247 and with " (10)" 246. Whole characters may leave a gap: 251 bytes hold 62 four-byte
// characters, 248 bytes. In the last row "d-" fits 125 times into 251 bytes and one more "d" fills
// the rest.
INSTANTIATE_TEST_SUITE_P(
    Table, LongNames,
    ::testing::Values(
        LongCase{"300 ASCII characters", repeat("a", 300) + ".png", 0, repeat("a", 251) + ".png"},
        LongCase{"ASCII, taken once", repeat("a", 300) + ".png", 1, repeat("a", 247) + " (1).png"},
        LongCase{"ASCII, taken ten times", repeat("a", 300) + ".png", 10, repeat("a", 246) + " (10).png"},
        LongCase{"exactly 255 bytes", repeat("a", 251) + ".png", 0, repeat("a", 251) + ".png"},
        // Three bytes each: 250 bytes are left beside ".webp", 249 of them whole characters.
        LongCase{"300 Japanese characters", repeat("日", 300) + ".webp", 0, repeat("日", 83) + ".webp"},
        LongCase{"Japanese, taken once", repeat("日", 300) + ".webp", 1, repeat("日", 82) + " (1).webp"},
        LongCase{"mixed widths", "a" + repeat("語", 100) + ".jpg", 0, "a" + repeat("語", 83) + ".jpg"},
        LongCase{"four-byte characters", repeat("\xF0\x9F\x98\x80", 80) + ".png", 0,
                 repeat("\xF0\x9F\x98\x80", 62) + ".png"},
        LongCase{"no extension", repeat("b", 300), 0, repeat("b", 255)},
        LongCase{"no extension, taken", repeat("b", 300), 1, repeat("b", 251) + " (1)"},
        LongCase{"a dot far from the end is no extension", "a." + repeat("b", 300), 0, "a." + repeat("b", 253)},
        LongCase{"a long path is one long name", repeat("d/", 200) + "x.png", 0, repeat("d-", 125) + "d.png"}));

TEST(DownloadNaming, FolderWithTrailingSlash) {
    EXPECT_EQ(unique_download_path("/dl/", "x.png", [](const std::string&) { return false; }), "/dl/x.png");
}

// One address, two answers: `opener` is whether it may be handed to the system, `navigation` is
// what happens when the user follows it in the view.
struct UrlCase {
    std::string url;
    bool opener;
    Navigation navigation;
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.url; }

class Urls : public ::testing::TestWithParam<UrlCase> {};

// A navigation the user started in the view.
TEST_P(Urls, FilteredAndRouted) {
    EXPECT_EQ(opener_allows(GetParam().url), GetParam().opener) << GetParam().url;
    EXPECT_EQ(navigation_policy(GetParam().url, NavigationKind::Navigation, true), GetParam().navigation)
        << GetParam().url;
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
                      // The app's own pages stay in the view even where its origin is plain http;
                      // a look-alike host is another site.
                      UrlCase{APP_ORIGIN "/index.html", APP_ORIGIN_IS_WEB, Navigation::Allow},
                      UrlCase{APP_ORIGIN, APP_ORIGIN_IS_WEB, Navigation::Allow},
                      UrlCase{APP_ORIGIN "?x", APP_ORIGIN_IS_WEB, Navigation::Allow},
                      UrlCase{APP_ORIGIN ".evil/", APP_ORIGIN_IS_WEB,
                              APP_ORIGIN_IS_WEB ? Navigation::External : Navigation::Refuse},
                      UrlCase{"zanfora://other/", false, Navigation::Refuse},
                      UrlCase{"data:image/png;base64,AAAA", false, Navigation::Allow},
                      UrlCase{"blob:" APP_ORIGIN "/0b7c", false, Navigation::Allow},
                      UrlCase{"about:blank", false, Navigation::Allow},
                      UrlCase{"about:srcdoc", false, Navigation::Refuse}));

// Adds what the Urls table holds fixed: the kind of navigation and whether a user gesture started
// it.
struct PolicyCase {
    std::string url;
    NavigationKind kind;
    bool gesture;
    Navigation navigation;
};

void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.url << " kind " << static_cast<int>(c.kind) << (c.gesture ? " with" : " without") << " a gesture";
}

class Policy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(Policy, GesturesAndFrames) {
    EXPECT_EQ(navigation_policy(GetParam().url, GetParam().kind, GetParam().gesture), GetParam().navigation);
}

using K = NavigationKind;
using N = Navigation;
INSTANTIATE_TEST_SUITE_P(
    Table, Policy,
    ::testing::Values(
        // Only what the user asked for reaches the system's handler.
        PolicyCase{"https://example.com/", K::Navigation, false, N::Refuse},
        PolicyCase{"mailto:a@b.c", K::Navigation, false, N::Refuse},
        PolicyCase{"tel:+1", K::NewWindow, false, N::Refuse},
        PolicyCase{"http://example.com/", K::NewWindow, true, N::External},
        // The app's own navigations need no gesture; a new window is never opened inside.
        PolicyCase{APP_ORIGIN "/index.html", K::Navigation, false, N::Allow},
        PolicyCase{"data:image/png;base64,AAAA", K::Navigation, false, N::Allow},
        PolicyCase{APP_ORIGIN "/index.html", K::NewWindow, true, N::Refuse},
        PolicyCase{"data:text/html,x", K::NewWindow, true, N::Refuse},
        PolicyCase{"file:///etc/passwd", K::Navigation, true, N::Refuse},
        // A frame shows the app's pages only.
        PolicyCase{APP_ORIGIN "/index.html?f", K::FrameDocument, false, N::Allow},
        PolicyCase{"blob:" APP_ORIGIN "/0b7c", K::FrameDocument, true, N::Refuse},
        PolicyCase{"data:text/html,x", K::FrameDocument, true, N::Refuse},
        PolicyCase{"about:srcdoc", K::FrameDocument, false, N::Refuse},
        PolicyCase{"https://example.com/", K::FrameDocument, true, N::Refuse},
        PolicyCase{APP_ORIGIN ".evil/", K::FrameDocument, false, N::Refuse}));

}  // namespace
}  // namespace zanfora
