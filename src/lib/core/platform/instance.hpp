// One run of the program per profile: the first run holds a lock in the
// profile folder for as long as it lives; a second start finds it held and,
// where a session bus exists, asks the first run to raise its window through
// the application identifier the first run noted in the lock file (which
// notes are trusted is the bus side's to say: gtk/bus_name.hpp).
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace zanfora {

// The lock file's name inside the profile folder.
inline constexpr std::string_view kInstanceLockName = "instance.lock";

class ProfileLock {
public:
    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();  // releases the lock

    // Notes where this run can be reached (its application identifier, or
    // nothing without a session bus), replacing an earlier note.
    bool note(std::string_view app_id);

private:
    friend struct LockAttempt;
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Another run holds the profile; `app_id` is what it noted, as it is (may be empty).
struct HeldElsewhere {
    std::string app_id;
};

struct LockAttempt {
    // The lock of the profile folder `dir` (which must exist); the lock is
    // never inherited by child processes. A string: why it cannot be taken.
    static std::variant<ProfileLock, HeldElsewhere, std::string> acquire(const std::string& dir);
};

}  // namespace zanfora
