// The Win32 pieces of the program under wine: the profile folder, the context
// thread, the profile lock between two processes, the executable's resources
// and the missing-runtime path with Microsoft's loader.
#include "core/identity.hpp"
#include "support.hpp"
#include "win32/profile.hpp"
#include "win32/text.hpp"
#include "win32/thread.hpp"

#include <gtest/gtest.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zanfora {
namespace {

using namespace std::chrono_literals;
using win32::narrow;
using win32::wide;

// A failed lookup leaves the path null. It comes back as an empty string, which SetUp refuses
// before it changes anything.
std::wstring local_app_data() {
    win32::TaskMem<wchar_t> path;
    SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, path.out());
    return path.get() ? path.get() : L"";
}

// INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit too, so without the first
// comparison a missing path would count as a folder.
bool is_folder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// LocalAppData moved for one test to a user folder with a Japanese name, as on
// a machine whose user is called so. (Wine has no SHSetKnownFolderPath; the
// registry value it is kept in is the same on Windows.)
class ProfileFolder : public ::testing::Test {
protected:
    static constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr wchar_t kValue[] = L"Local AppData";

    // The original value is read before anything is overwritten, because TearDown writes it back.
    // GoogleTest runs TearDown even when an ASSERT here fails.
    void SetUp() override {
        original = registry_value();
        ASSERT_FALSE(local_app_data().empty());
        // That user's LocalAppData exists; the profile folder in it does not yet.
        ASSERT_EQ(SHCreateDirectoryExW(nullptr, moved.c_str(), nullptr), ERROR_SUCCESS);
        // Written after the folder exists: with KF_FLAG_DEFAULT the shell verifies the folder and
        // fails the lookup when it is missing.
        set_registry_value(moved);
    }
    void TearDown() override {
        set_registry_value(original);
        for (std::wstring folder = moved; folder.size() > 9; folder.resize(folder.rfind(L'\\')))
            RemoveDirectoryW(folder.c_str());
    }

    // RRF_NOEXPAND returns the text with its environment variables unexpanded, so that TearDown
    // restores the same text and not one expanded for this user. The buffer starts zeroed, so an
    // absent value reads as an empty string.
    static std::wstring registry_value() {
        wchar_t value[MAX_PATH] = {};
        DWORD size = sizeof value;
        RegGetValueW(HKEY_CURRENT_USER, kShellFolders, kValue, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, value, &size);
        return value;
    }
    static void set_registry_value(const std::wstring& value) {
        // The registry wants the size in bytes with the terminating null included: the 28
        // characters of the moved path give 29 * 2 = 58.
        RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, kValue, REG_EXPAND_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    std::wstring original;
    const std::wstring moved = L"C:\\users\\\u5c71\u7530 \u82b1\u5b50\\AppData\\Local";  // 山田 花子
};

TEST_F(ProfileFolder, TheKnownFolderJoinedWithTheIdentifierMadeWithItsParents) {
    ASSERT_EQ(local_app_data(), moved);
    // Asking for the folder only names it. The checks below rely on this: it is still absent here,
    // and make_folder is what creates it, returning nullopt for success and a message for failure.
    const auto folder = win32::profile_folder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, moved + L"\\com.pelluvia.zanfora");
    // The same path in UTF-8, three bytes for each Japanese character: U+5C71 becomes E5 B1 B1. A
    // hex escape runs on over any hex digits after it, so each one here is ended by a backslash, a
    // space or the next escape.
    EXPECT_EQ(narrow(*folder), "C:\\users\\\xE5\xB1\xB1\xE7\x94\xB0 \xE8\x8A\xB1\xE5\xAD\x90\\AppData\\Local\\com.pelluvia.zanfora");
    EXPECT_FALSE(is_folder(*folder));
    EXPECT_EQ(win32::make_folder(*folder), std::nullopt);
    EXPECT_TRUE(is_folder(*folder));
    EXPECT_EQ(win32::make_folder(*folder), std::nullopt);  // a second start finds it there
    // TearDown can remove the parents only once this folder is gone.
    RemoveDirectoryW(folder->c_str());
}

TEST(ProfileFolderFailure, AFileInTheWayIsAnError) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so the name is appended directly. The process
    // id keeps runs at the same time apart.
    const std::wstring blocked = std::wstring(temp) + L"zanfora-blocked-" + std::to_wstring(GetCurrentProcessId());
    { std::ofstream(std::filesystem::path(blocked)) << "x"; }
    // The parent named here is an ordinary file, so no folder can be created below it.
    const auto failure = win32::make_folder(blocked + L"\\com.pelluvia.zanfora");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("cannot create the profile folder"), std::string::npos) << *failure;
    DeleteFileW(blocked.c_str());
}

TEST(ContextThread, HasExactlyTheStackAskedForAndItsName) {
    ULONG_PTR low = 0, high = 0;
    DWORD caller = GetCurrentThreadId(), worker = 0;
    // The lambda writes to locals by reference, and they are read right after the call. That holds
    // because the thread is joined before the call returns.
    const bool ran = win32::run_joined_thread("zanfora-context", 8 * 1024 * 1024, [&] {
        GetCurrentThreadStackLimits(&low, &high);
        worker = GetCurrentThreadId();
    });
    ASSERT_TRUE(ran);
    EXPECT_NE(worker, caller);
    // The limits span the whole reserved stack, not just the part in use, so the difference must
    // be exactly 8388608 bytes.
    EXPECT_EQ(high - low, 8u * 1024 * 1024);
}

TEST(ContextThread, AnImpossibleStackIsNoThread) {
    bool ran_work = false;
    // 2 to the 46th is 64 TiB, more than can be reserved for a stack. The braces make the 1 a
    // std::size_t, since shifting a 32-bit int that far is undefined. Failure must be reported as
    // false, with the work never run.
    EXPECT_FALSE(win32::run_joined_thread("zanfora-context", std::size_t{1} << 46, [&] { ran_work = true; }));
    EXPECT_FALSE(ran_work);
}

// A second copy of this test program takes the lock, reports it on its error pipe and holds it
// until the named event is set. This process tries the lock while the child has it, after the
// child has exited, and against itself.
TEST(ProfileLock, HeldByAnotherProcessThenFree) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"zanfora-lock-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_EQ(win32::make_folder(folder), std::nullopt);
    const std::wstring event_name = L"zanfora-lock-test-" + std::to_wstring(GetCurrentProcessId());
    // Manual reset and initially unset: once set it stays set, so a child that begins to wait late
    // still gets through. It is created before the child starts, so the name already exists then.
    win32::Handle done(CreateEventW(nullptr, TRUE, FALSE, event_name.c_str()));
    auto child = test::start(L"\"" + test::this_program() + L"\" --hold-profile-lock \"" + folder + L"\" " +
                             event_name);
    ASSERT_TRUE(child);
    // However this test ends, the child is let go.
    struct Release {
        HANDLE event;
        // Runs on an early return from an ASSERT too. Being declared after the event's handle, it
        // is destroyed before it, so the handle is still open here. Setting the event a second
        // time changes nothing.
        ~Release() { SetEvent(event); }
    } release{done.get()};
    char line[8] = {};
    DWORD got = 0;
    // Blocks until the child writes, which orders the two processes: the attempt below comes after
    // the child has the lock. Six bytes are the length of the expected word.
    ASSERT_TRUE(ReadFile(child->error_read.get(), line, 6, &got, nullptr));
    ASSERT_EQ(std::string(line, got), "locked");

    EXPECT_TRUE(std::holds_alternative<win32::HeldElsewhere>(win32::take_profile_lock(folder)));
    SetEvent(done.get());
    // The lock is tried again only after the child has ended.
    EXPECT_EQ(child->wait(30s), 0u);
    {
        // The inner scope ends this process's hold, so that the attempt after it finds the lock
        // free.
        auto mine = win32::take_profile_lock(folder);
        ASSERT_TRUE(std::holds_alternative<win32::ProfileLock>(mine));
        // While this process holds it, a second attempt is refused as well.
        EXPECT_TRUE(std::holds_alternative<win32::HeldElsewhere>(win32::take_profile_lock(folder)));
    }
    EXPECT_TRUE(std::holds_alternative<win32::ProfileLock>(win32::take_profile_lock(folder)));
    // The lock file goes first, because a folder must be empty to be removed. The lock taken in
    // the line above was a temporary and is already released.
    DeleteFileW((folder + L"\\" + win32::kLockName).c_str());
    RemoveDirectoryW(folder.c_str());
}

// The built executable, read as a file of resources.
class Executable : public ::testing::Test {
protected:
    // Runs once for the whole suite, and the tests share the mapping. Loaded as data, the
    // executable runs no code and has no imports resolved, yet the resource functions accept the
    // handle.
    static void SetUpTestSuite() {
        path = test::build_folder() + L"\\zanfora.exe";
        module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    static void TearDownTestSuite() {
        if (module) FreeLibrary(module);
    }
    // Returns a copy of the bytes, zeros included since the length is given, or an empty string
    // when there is no such resource. A null module would make FindResourceW search the test
    // program itself, so callers assert the module first.
    static std::string resource(const wchar_t* type, const wchar_t* name) {
        HRSRC found = FindResourceW(module, name, type);
        if (!found) return {};
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return std::string(data, SizeofResource(module, found));
    }
    static std::wstring version_string(const std::vector<char>& block, const wchar_t* name) {
        void* value = nullptr;
        UINT length = 0;
        // The key names a language and a code page in hex: 0409 is US English and 04b0 is 1200,
        // Unicode. Strings stored under another pair are not found and read as empty.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return L"";
        // The value points into the block, so it is copied out.
        return std::wstring(static_cast<const wchar_t*>(value));
    }

    static inline std::wstring path;
    static inline HMODULE module = nullptr;
};

// PNG stores its numbers with the highest byte first: 00 00 01 00 reads as 256. The cast through
// unsigned char stops a byte such as FF from being sign-extended over the others. The caller makes
// sure that four bytes are there.
std::uint32_t read_be32(const std::string& bytes, std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

TEST_F(Executable, IconGroup32512Holds16To256PixelsOf32Bits) {
    ASSERT_TRUE(module) << narrow(path);
    const std::string group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(32512));
    ASSERT_GE(group.size(), 6u);
    // Icon groups are little-endian, unlike the PNG fields: bytes 20 00 read as 32.
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(group[at]) | static_cast<unsigned char>(group[at + 1]) << 8);
    };
    EXPECT_EQ(word(2), 1u);  // icons, not cursors
    ASSERT_EQ(word(4), 4u);
    ASSERT_EQ(group.size(), 6u + 4 * 14);
    const unsigned sizes[] = {16, 32, 128, 256};
    for (unsigned i = 0; i < 4; ++i) {
        // A 6-byte header is followed by 14-byte entries, so they begin at 6, 20, 34 and 48.
        const std::size_t entry = 6 + i * 14;
        const unsigned width = static_cast<unsigned char>(group[entry]), height = static_cast<unsigned char>(group[entry + 1]);
        // The size has one byte, which cannot hold 256; the format writes 0 for it.
        EXPECT_EQ(width == 0 ? 256 : width, sizes[i]);
        EXPECT_EQ(height == 0 ? 256 : height, sizes[i]);
        EXPECT_EQ(word(entry + 4), 1u);   // planes
        EXPECT_EQ(word(entry + 6), 32u);  // bits per pixel
        // The entry ends with the id of the separate icon resource that holds the pixels.
        const unsigned id = word(entry + 12);
        const std::string image = resource(RT_ICON, MAKEINTRESOURCEW(id));
        // More than 40 bytes covers the bitmap header copied below as well as the PNG fields read
        // up to offset 25.
        ASSERT_GT(image.size(), 40u) << sizes[i];
        if (sizes[i] == 256) {
            // The largest as an RGBA PNG of that size, 8 bits per channel.
            EXPECT_EQ(image.substr(1, 3), "PNG");
            // The 8-byte signature, the chunk length and the chunk type take 16 bytes; then come
            // width, height, bit depth and colour type, where 6 means RGBA.
            EXPECT_EQ(read_be32(image, 16), sizes[i]);
            EXPECT_EQ(read_be32(image, 20), sizes[i]);
            EXPECT_EQ(image[24], 8);
            EXPECT_EQ(image[25], 6);
        } else {
            // The others as 32-bit DIBs, colour above mask, and read as such by the system's loader.
            BITMAPINFOHEADER header;
            std::memcpy(&header, image.data(), sizeof header);
            EXPECT_EQ(header.biSize, 40u);
            EXPECT_EQ(header.biWidth, static_cast<LONG>(sizes[i]));
            // An icon's header counts the rows of the colour image and of the mask together, so
            // the 32-pixel icon states 64.
            EXPECT_EQ(header.biHeight, static_cast<LONG>(2 * sizes[i]));
            EXPECT_EQ(header.biBitCount, 32);
            const int side = static_cast<int>(sizes[i]);
            auto icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(32512), IMAGE_ICON, side, side, 0));
            ASSERT_TRUE(icon) << sizes[i];
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP colour{};
            GetObjectW(info.hbmColor, sizeof colour, &colour);
            EXPECT_EQ(colour.bmWidth, side);
            EXPECT_EQ(colour.bmHeight, side);
            EXPECT_EQ(colour.bmBitsPixel, 32);
            // GetIconInfo makes new bitmaps that belong to the caller, and the icon was loaded
            // without LR_SHARED, so all three are released here.
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
        // The entry also states the byte length of its image, which must match the resource
        // itself.
        std::uint32_t stated = 0;
        std::memcpy(&stated, group.data() + entry + 8, 4);
        EXPECT_EQ(stated, image.size());
    }
}

TEST_F(Executable, VersionBlock) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block holds the fixed numbers. The pointer leads into the block's own memory and is
    // valid as long as the vector is. Each version half packs two numbers, the first in the high
    // 16 bits.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);  // 1.0
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);  // .0.0
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    // Compared with the program's own constants, so a resource script that drifts from them fails
    // here.
    EXPECT_EQ(version_string(block, L"CompanyName"), wide(identity::company));
    EXPECT_EQ(version_string(block, L"FileDescription"), wide(identity::product_name));
    EXPECT_EQ(version_string(block, L"FileVersion"), wide(identity::version));
    EXPECT_EQ(version_string(block, L"ProductName"), wide(identity::product_name));
    EXPECT_EQ(version_string(block, L"ProductVersion"), wide(identity::version));
}

TEST_F(Executable, ManifestOfCommonControls6PerMonitorDpiAndUtf8) {
    ASSERT_TRUE(module);
    // Wine starts a program without it alike; Windows would refuse the task dialog's import.
    const std::string manifest = resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty());
    const auto dependency = manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"");
    EXPECT_NE(dependency, std::string::npos) << manifest;
    // npos is the largest value, so a missing dependentAssembly fails this comparison. A missing
    // dependency would pass it, which is why that is checked on its own above.
    EXPECT_LT(manifest.find("<dependentAssembly>"), dependency);
    EXPECT_NE(manifest.find("publicKeyToken=\"6595b64144ccf1df\""), std::string::npos);
    // Searching from the closing bracket of the opening tag ignores that tag's attributes and
    // requires this to be the element's whole value.
    EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos);
}

TEST_F(Executable, A64BitGuiProgram) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER));
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, bytes.data(), sizeof dos);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS64 nt;
    // The DOS header gives the offset of the PE headers, so the size is checked again before
    // copying from there.
    ASSERT_GT(bytes.size(), static_cast<std::size_t>(dos.e_lfanew) + sizeof nt);
    std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
    EXPECT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// Microsoft's loader beside the executable, and no runtime installed: the task dialog, then 101.
TEST(MissingRuntime, TheDialogThenExit101) {
    const std::wstring folder = test::build_folder();
    auto child = test::start(L"\"" + folder + L"\\zanfora.exe\"", folder);
    ASSERT_TRUE(child);
    // However the test ends, the program does not outlive it.
    struct End {
        HANDLE process;
        // Destroyed before the child that owns the handle. After a normal exit the call has no
        // effect, and the exit code stays as it was.
        ~End() { TerminateProcess(process, 1); }
    } end{child->process.get()};
    HWND dialog = test::find_window(child->id, L"Error", nullptr, 60s);
    ASSERT_TRUE(dialog) << "no window titled Error";
    // Found as soon as it exists; read once it is shown.
    for (int wait = 0; wait < 600 && !IsWindowVisible(dialog); ++wait) Sleep(50);
    ASSERT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(test::find_window(child->id, nullptr, L"com.pelluvia.zanfora.main", 0ms)) << "a window before the check";
    std::wstring texts;
    HWND ok = nullptr;
    int buttons = 0;
    for (const auto& control : test::controls_of(dialog)) {
        // Each control becomes a line such as "Button: OK", so the searches below can check a
        // control's type as well as its text, and a failure prints them all.
        texts += control.type + L": " + control.text + L"\n";
        if (control.type == L"Button" && IsWindowVisible(control.window)) {
            ++buttons;
            if (control.text == L"OK") ok = control.window;
        }
    }
    const std::string shown = narrow(texts);
    const auto could_not = shown.find("Could not find the WebView2 Runtime.");
    const auto link = shown.find("<a href=\"https://developer.microsoft.com/microsoft-edge/webview2/\">");
    const auto other_account =
        shown.find("You may have it installed on another user account, but it is not available for this one.");
    EXPECT_NE(could_not, std::string::npos) << shown;
    EXPECT_NE(link, std::string::npos) << shown;
    EXPECT_NE(other_account, std::string::npos) << shown;
    // The order says something only together with the checks above, since a missing text gives
    // npos, which is larger than any position.
    EXPECT_LT(could_not, link);
    EXPECT_LT(link, other_account);
    EXPECT_NE(shown.find("SysLink: "), std::string::npos) << "the link is not clickable: " << shown;
    EXPECT_EQ(buttons, 1) << shown;
    ASSERT_TRUE(ok) << shown;
    // Posted, not sent, so the test does not block while the program handles the click and closes
    // the dialog.
    PostMessageW(ok, BM_CLICK, 0, 0);
    const auto code = child->wait(30s);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 101u);
    EXPECT_EQ(child->error_text(),
              "error while running application: building the application: could not find the WebView2 Runtime\r\n");  // stderr is text: CR LF
}

}  // namespace
}  // namespace zanfora
