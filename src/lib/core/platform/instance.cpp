/*
 * Guards a profile with flock on a file inside it. LockAttempt::acquire opens and locks the file,
 * and ProfileLock then owns the descriptor, whose closing releases the lock. A run that finds it
 * held returns the holder's note.
 */
#include "core/platform/instance.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zanfora {

// The source is left at -1 so that its destructor does not close the descriptor now owned here.
ProfileLock::ProfileLock(ProfileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) close(fd_);
}

bool ProfileLock::note(std::string_view app_id) {
    // Emptied first, so a shorter note leaves no tail of the earlier one.
    if (fd_ < 0 || ftruncate(fd_, 0) != 0) return false;
    std::size_t written = 0;
    while (written < app_id.size()) {
        const ssize_t n = pwrite(fd_, app_id.data() + written, app_id.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

std::string read_note(int fd) {
    char buffer[256];
    const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::variant<ProfileLock, HeldElsewhere, std::string> LockAttempt::acquire(const std::string& dir) {
    const std::string path = dir + "/" + std::string(kInstanceLockName);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
    // Owned before the lock is tried, so the failing returns below close the descriptor too.
    ProfileLock lock(fd);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return HeldElsewhere{read_note(fd)};
        return "cannot lock " + path + ": " + std::strerror(errno);
    }
}

}  // namespace zanfora
