// The web view's profile folder, LocalAppData\com.pelluvia.zanfora, and the
// lock in it that keeps one run of the program per profile.
#pragma once

#include "win32/handles.hpp"

#include <optional>
#include <string>
#include <variant>

namespace zanfora::win32 {

// The known folder LocalAppData joined with the identifier; nothing when the
// known folder cannot be had (the web view then keeps its own default).
std::optional<std::wstring> profile_folder();

// Creates `folder` with any missing parents; an error text when it cannot.
std::optional<std::string> make_folder(const std::wstring& folder);

// The lock file's name inside the profile folder.
inline constexpr wchar_t kLockName[] = L"instance.lock";

// The profile's lock: the lock file, opened without sharing for as long as the
// run lives. A second run's open fails with a sharing violation.
class ProfileLock {
public:
    explicit ProfileLock(Handle file) : file_(std::move(file)) {}

private:
    Handle file_;
};

struct HeldElsewhere {};

// The lock of the existing folder `folder`. A string: why it cannot be taken.
std::variant<ProfileLock, HeldElsewhere, std::string> take_profile_lock(const std::wstring& folder);

}  // namespace zanfora::win32
