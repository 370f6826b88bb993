// The Windows tests' main: GoogleTest, or, started by a test with
// --hold-profile-lock FOLDER EVENT, a second process that holds the profile
// lock until the event is set.
#include "win32/profile.hpp"
#include "win32/text.hpp"

#include <gtest/gtest.h>

#include <cwchar>
#include <shellapi.h>
#include <variant>

namespace {

int hold_profile_lock(const std::wstring& folder, const std::wstring& event_name) {
    auto lock = zanfora::win32::take_profile_lock(folder);
    if (!std::holds_alternative<zanfora::win32::ProfileLock>(lock)) return 2;
    zanfora::win32::Handle done(OpenEventW(SYNCHRONIZE, FALSE, event_name.c_str()));
    std::fputs("locked\n", stderr);  // the parent reads this line before it tries
    std::fflush(stderr);
    if (!done) return 3;
    WaitForSingleObject(done.get(), 60000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments && count == 4 && std::wcscmp(arguments[1], L"--hold-profile-lock") == 0)
        return hold_profile_lock(arguments[2], arguments[3]);
    LocalFree(arguments);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
