/*
 * Finds and creates the profile folder, then claims it for one run by opening a lock file in it.
 * The folder must exist before take_profile_lock(), which creates only the file.
 */
#include "win32/profile.hpp"

#include "core/identity.hpp"
#include "win32/text.hpp"

#include <knownfolders.h>
#include <shlobj.h>

namespace zanfora::win32 {

std::optional<std::wstring> profile_folder() {
    TaskMem<wchar_t> base;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, base.out())) || !base.get() ||
        !*base.get())
        return std::nullopt;
    std::wstring folder(base.get());
    // A known folder at a drive root, such as D:\, already ends in a backslash. back() is valid
    // because an empty path has returned above.
    if (folder.back() != L'\\') folder += L'\\';
    return folder + wide(identity::identifier);
}

std::optional<std::string> make_folder(const std::wstring& folder) {
    const int made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    if (made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS || made == ERROR_FILE_EXISTS) {
        // The "exists" codes can also mean a plain file of that name, so the directory attribute
        // decides.
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    }
    return "cannot create the profile folder " + narrow(folder) + " (error " + std::to_string(made) + ")";
}

std::variant<ProfileLock, HeldElsewhere, std::string> take_profile_lock(const std::wstring& folder) {
    const std::wstring path = folder + L"\\" + kLockName;
    // Not inherited: a program the page opens must never keep the profile.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    // The open handle is the lock, not the file's existence, so a file left by an earlier run does
    // not block this one.
    if (file) return ProfileLock(std::move(file));
    // Read before narrow() or any other call can change it.
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return HeldElsewhere{};
    return "cannot open " + narrow(path) + " (error " + std::to_string(error) + ")";
}

}  // namespace zanfora::win32
