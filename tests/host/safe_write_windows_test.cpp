// The Windows safe write's own cases: files other handles hold, read-only files, names in any
// script and of any length, the system's error numbers in the user's words.
#include "core/platform/safe_write.hpp"

#include <gtest/gtest.h>

#include "saved_copy_folder.hpp"

#include <windows.h>

#include <functional>
#include <memory>

namespace zanfora {
namespace {

using test::SavedCopyFolder;
using test::u8;
namespace fs = std::filesystem;

// Whatever a case holds while the write runs (an open handle), released after it.
using Held = std::shared_ptr<void>;

// `share` is what other handles may do while this one is open. Without FILE_SHARE_DELETE the file
// can be neither renamed nor deleted, which is how a case blocks the replacement.
Held open_file(const fs::path& path, DWORD share) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path.string();
    return Held(file, [](HANDLE handle) {
        // A failed open yields INVALID_HANDLE_VALUE, which is not null, so it needs its own check
        // before closing.
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    });
}

// The names in a folder, read with the \\?\ prefix: the standard library's listing stops at 260
// characters.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    // The prefix turns off path normalization, so the folder must be absolute and written with
    // backslashes.
    HANDLE search = FindFirstFileW((L"\\\\?\\" + folder.wstring() + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already delivered the first entry, so it is handled before the next is
    // asked for.
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(u8(fs::path(name)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The order of the search depends on the file system; the tests compare with a sorted list.
    std::sort(names.begin(), names.end());
    return names;
}

// Each case writes twice to set up both generations, tries a third write under some hindrance, and
// then looks at both files. Either the pair has moved on by one or it is exactly as before.
TEST_F(SavedCopyFolder, AReplaceOnWindowsLeavesTheOldOrTheNewWhole) {
    struct Case {
        const char* what;
        fs::path folder;                               // below the test's folder
        // Null when the case needs no hindrance and only its folder matters.
        std::function<Held(const fs::path&)> arrange;  // with a.json "old" and a.prev "older" there
        bool written;
    };
    // Comes to 304 characters below the test's folder, while each single part stays under the 255
    // a name may have.
    const fs::path long_folder = fs::path("l") / std::string(120, 'x') / std::string(120, 'y') / std::string(60, 'z');
    const std::vector<Case> cases{
        {"a reader that lets the file be replaced (as the program's own reads)", "plain",
         [](const fs::path& at) { return open_file(at / "a.json", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE); },
         true},
        {"a reader elsewhere without FILE_SHARE_DELETE", "held",
         [](const fs::path& at) { return open_file(at / "a.json", FILE_SHARE_READ | FILE_SHARE_WRITE); }, false},
        {"a read-only file under the name", "read-only",
         [](const fs::path& at) {
             SetFileAttributesW((at / "a.json").c_str(), FILE_ATTRIBUTE_READONLY);
             // A shared_ptr made from nullptr with a deleter still runs the deleter, so this
             // serves as a clean-up action. The path is captured by value because the action
             // outlives the call that made it.
             return Held(nullptr, [at](void*) { SetFileAttributesW((at / "a.json").c_str(), FILE_ATTRIBUTE_NORMAL); });
         },
         false},
        {"a folder with a Japanese and an accented name", fs::path(u8"プロフィール é"), nullptr, true},
        {"a folder beyond 260 characters", long_folder, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = dir / c.folder;
        // Made by the code under test: the folder functions take the long and the non-ASCII names too.
        ASSERT_FALSE(replace_file(u8(at), "a.json", "older", "a.prev"));
        // The second write moves "older" to a.prev, so both names exist before the hindrance is
        // set up.
        ASSERT_FALSE(replace_file(u8(at), "a.json", "old", "a.prev"));
        // Makes sure the long case really is long; for the others the bound says nothing.
        ASSERT_GT(u8(at).size(), c.folder == long_folder ? 260u : 0u);
        std::optional<WriteFailure> failure;
        {
            // Lives only in this block: the handle is closed or the attribute reset before the
            // files are read back.
            const Held held = c.arrange ? c.arrange(at) : nullptr;
            failure = replace_file(u8(at), "a.json", "new", "a.prev");
        }
        EXPECT_EQ(!failure, c.written) << (failure ? failure->reason : "written");
        if (failure) {
            // The message must name the folder, so the user knows where the write failed.
            EXPECT_TRUE(failure->reason.find(u8(at)) != std::string::npos) << failure->reason;
        }
        EXPECT_EQ(read_whole_file(u8(at / "a.json")), c.written ? "new" : "old");
        EXPECT_EQ(read_whole_file(u8(at / "a.prev")), c.written ? "old" : "older");
        const auto end = read_file_end(u8(at / "a.json"), 2);
        ASSERT_TRUE(end);
        // The size is that of the whole file, three bytes for "new" as for "old", although only
        // the last two were asked for.
        EXPECT_EQ(end->size, 3u);
        EXPECT_EQ(listing(at), (std::vector<std::string>{"a.json", "a.prev"}));  // no temporary file, no backup
    }
    // The long folder is taken down here with prefixed paths; the fixture's own clean-up ignores
    // errors and would not report what it left behind.
    for (const char* name : {"a.json", "a.prev"}) EXPECT_TRUE(remove_file(u8(dir / long_folder), name));
    // Goes from the deepest folder up, since RemoveDirectoryW takes only empty ones, and ends when
    // the relative path has no parent left.
    for (fs::path part = long_folder; !part.empty(); part = part.parent_path())
        EXPECT_TRUE(RemoveDirectoryW((L"\\\\?\\" + (dir / part).wstring()).c_str())) << part.string();
}

// Without a name for the previous generation the old content "1" is dropped, not kept under some
// other name.
TEST_F(SavedCopyFolder, WithoutAPreviousNameNoOtherFileStays) {
    EXPECT_FALSE(replace_file(u8(dir), "a.json", "1"));
    EXPECT_FALSE(replace_file(u8(dir), "a.json", "2"));
    EXPECT_EQ(text("a.json"), "2");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.json"}));
}

TEST_F(SavedCopyFolder, MovingAsideAndRemovingTakeWhatOthersHoldOpenForReading) {
    put("a.json", "x");
    put("b.json", "y");
    {
        // This handle shares deletion, which a rename needs, so the move works while it is open.
        const Held held = open_file(dir / "a.json", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        EXPECT_TRUE(move_aside(u8(dir), "a.json", "a.json.damaged"));
    }
    EXPECT_EQ(text("a.json.damaged"), "x");
    EXPECT_TRUE(remove_file(u8(dir), "b.json"));
    // A file that is not there counts as removed, so callers need not check first.
    EXPECT_TRUE(remove_file(u8(dir), "never-there.json"));
    EXPECT_EQ(names(), (std::vector<std::string>{"a.json.damaged"}));
}

TEST(FailureReason, SaysWhatTheUserCanDoSomethingAboutOnWindows) {
    const std::string folder = "C:\\p";
    EXPECT_EQ(failure_reason(ERROR_DISK_FULL, folder), "not enough space in C:\\p");
    EXPECT_EQ(failure_reason(ERROR_HANDLE_DISK_FULL, folder), "not enough space in C:\\p");
    // Only the opening words are compared, as the description in the brackets comes from the
    // system and can differ in language.
    const struct {
        DWORD error;
        const char* starts;
    } described[] = {
        {ERROR_ACCESS_DENIED, "the folder C:\\p cannot be written ("},
        {ERROR_WRITE_PROTECT, "the folder C:\\p cannot be written ("},
        {ERROR_SHARING_VIOLATION, "cannot write in C:\\p ("},
        {ERROR_UNABLE_TO_REMOVE_REPLACED, "cannot write in C:\\p ("},
    };
    for (const auto& c : described) {
        const std::string reason = failure_reason(static_cast<int>(c.error), folder);
        EXPECT_TRUE(reason.starts_with(c.starts)) << reason;
        // The system's description inside, without its full stop or line end.
        EXPECT_TRUE(reason.ends_with(")") && !reason.ends_with(".)") && !reason.ends_with("\n)")) << reason;
        // More than the opening and the closing bracket must be there, so an empty description
        // fails.
        EXPECT_GT(reason.size(), std::string(c.starts).size() + 1) << reason;
    }
}

}  // namespace
}  // namespace zanfora
