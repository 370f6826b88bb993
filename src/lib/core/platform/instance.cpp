#include "core/platform/instance.hpp"

#include "core/identity.hpp"

#include <gio/gio.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace zanfora {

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
    std::string text(buffer, static_cast<std::size_t>(n));
    // Only a well-formed bus name is worth knocking at.
    return g_dbus_is_name(text.c_str()) && !g_dbus_is_unique_name(text.c_str()) ? text : std::string();
}

}  // namespace

std::variant<ProfileLock, HeldElsewhere, std::string> LockAttempt::acquire(const std::string& dir) {
    const std::string path = dir + "/" + std::string(kInstanceLockName);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
    ProfileLock lock(fd);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return HeldElsewhere{read_note(fd)};
        return "cannot lock " + path + ": " + std::strerror(errno);
    }
}

std::string instance_app_id(std::string_view profile_dir, bool plain_id_taken) {
    std::string id(identity::identifier);
    if (!plain_id_taken) return id;
    std::unique_ptr<gchar, decltype(&g_free)> sum(
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(profile_dir.data()),
                                    profile_dir.size()),
        &g_free);
    // A bus name element may not start with a digit.
    return id + ".profile_" + std::string(sum.get(), 16);
}

}  // namespace zanfora
