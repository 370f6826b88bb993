/*
 * Covers both halves of dropping files on the window. read_uri_list turns the text of a URI list
 * into entries in the order given, with a path only for files on this computer. drop_script turns
 * files already read into a script that hands them to the page as JSON inside an event. The first
 * half runs as a parameterised table, the second compares the script text.
 */
#include <gtest/gtest.h>

#include "core/platform/drop.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zanfora {
namespace {

// What one line should become. Without a path, the name is the whole line as it was written,
// escapes included, so a refused entry can still be named.
struct Expected {
    std::optional<std::string> path;
    std::string name;
};

struct ListCase {
    const char* what;
    std::string text;
    std::vector<Expected> entries;
};

// GoogleTest prints a parameter with this, so a failure shows the description of the case.
std::ostream& operator<<(std::ostream& out, const ListCase& c) { return out << c.what; }

class UriLists : public testing::TestWithParam<ListCase> {};

TEST_P(UriLists, LocalFilesInTheOrderGiven) {
    const ListCase& c = GetParam();
    const std::vector<DropEntry> read = read_uri_list(c.text);
    // This has to stop the test, since the loop indexes both lists by the length of one.
    ASSERT_EQ(read.size(), c.entries.size());
    for (std::size_t i = 0; i < read.size(); i++) {
        EXPECT_EQ(read[i].path, c.entries[i].path) << "entry " << i;
        EXPECT_EQ(read[i].name, c.entries[i].name) << "entry " << i;
    }
}

// A line that names no local file still yields an entry, while comments and blank lines yield
// none. Escapes are decoded after the path is split: %2F would otherwise put a slash inside a file
// name, and %00 would cut the path short in C calls.
INSTANTIATE_TEST_SUITE_P(
    Drop, UriLists,
    testing::Values(
        ListCase{"one file, CRLF ended", "file:///home/u/a.zanfora\r\n", {{"/home/u/a.zanfora", "a.zanfora"}}},
        ListCase{"several files keep their order",
                 "file:///b/2.zanfora\r\nfile:///a/1.png\r\nfile:///c/3.zanfora\r\n",
                 {{"/b/2.zanfora", "2.zanfora"}, {"/a/1.png", "1.png"}, {"/c/3.zanfora", "3.zanfora"}}},
        ListCase{"percent-encoded spaces and UTF-8",
                 "file:///tmp/My%20poster%20%E3%83%9D%E3%82%B9%E3%82%BF%E3%83%BC.zanfora\r\n",
                 {{"/tmp/My poster ポスター.zanfora", "My poster ポスター.zanfora"}}},
        ListCase{"comments, empty lines and blanks are no entries",
                 "# from a file manager\r\n\r\n  file:///a.zanfora  \r\n#file:///not.zanfora\r\n\t\r\nfile:///b.png",
                 {{"/a.zanfora", "a.zanfora"}, {"/b.png", "b.png"}}},
        ListCase{"LF alone separates lines too", "file:///a\nfile:///b\n", {{"/a", "a"}, {"/b", "b"}}},
        ListCase{"localhost is this computer", "file://localhost/tmp/x.zanfora", {{"/tmp/x.zanfora", "x.zanfora"}}},
        ListCase{"another host, another scheme, a broken escape: no local file",
                 "file://server/share/x.zanfora\r\nhttps://example.com/a.png\r\nfile:///tmp/bad%zz\r\nx.zanfora\r\n",
                 {{std::nullopt, "file://server/share/x.zanfora"},
                  {std::nullopt, "https://example.com/a.png"},
                  {std::nullopt, "file:///tmp/bad%zz"},
                  {std::nullopt, "x.zanfora"}}},
        ListCase{"an escaped NUL or slash names no file", "file:///tmp/a%00b\r\nfile:///tmp/a%2Fb\r\n",
                 {{std::nullopt, "file:///tmp/a%00b"}, {std::nullopt, "file:///tmp/a%2Fb"}}},
        ListCase{"nothing but comments", "# a\r\n#b\r\n\r\n", {}},
        ListCase{"empty", "", {}}));

TEST(Drop, ScriptCarriesEveryFileInOrderAsData) {
    const std::vector<DroppedFile> files{
        {"a.zanfora", 2, std::string("ab"), ""},
        {"folder", 0, std::nullopt, "Is a directory"},
        {"big.png", kMaxDroppedFileBytes + 1, std::nullopt, "it is larger than 64 MB"},
    };
    // "YWI=" is the Base64 of "ab". An empty error becomes null, and a file without contents has
    // null data. The last size is one byte over the limit: 64 * 1024 * 1024 + 1 = 67108865.
    EXPECT_EQ(drop_script(files),
              "window.dispatchEvent(new CustomEvent('hostdrop', {detail: {\"files\":["
              "{\"data\":\"YWI=\",\"error\":null,\"name\":\"a.zanfora\",\"size\":2},"
              "{\"data\":null,\"error\":\"Is a directory\",\"name\":\"folder\",\"size\":0},"
              "{\"data\":null,\"error\":\"it is larger than 64 MB\",\"name\":\"big.png\",\"size\":67108865}]}}));");
}

TEST(Drop, NamesStayDataInTheScript) {
    // Quotes, a closing tag, the line separators JavaScript once ended strings at, and bytes that are
    // not UTF-8 (a file name may hold them).
    const std::string script = drop_script({{"x'\");alert(1);//</script>\u2028\u2029\xff.png", 0, std::string(), ""}});
    EXPECT_NE(script.find(R"("name":"x'\");alert(1);//</script>\u2028\u2029\ufffd.png")"), std::string::npos) << script;
    // An empty file has empty data, not null, which tells it from one that could not be read.
    EXPECT_NE(script.find(R"("data":"")"), std::string::npos) << script;
}

}  // namespace
}  // namespace zanfora
