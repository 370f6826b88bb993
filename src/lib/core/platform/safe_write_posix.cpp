/*
 * Replaces, reads, renames and removes files through POSIX calls, the helpers passing errors up as
 * errno values with 0 for success. A replacement runs in a fixed order: make the folder, write and
 * fsync a temporary file, link the old content to its second name, rename the temporary file over
 * the target, fsync the folder. The temporary file sits in the target's folder because rename
 * works only within one file system.
 */
#include "core/platform/safe_write.hpp"
#include "core/platform/safe_write_words.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace zanfora {
namespace {

std::string join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// mkdir -p, private to the user like the profile folder the program makes.
int make_folders(const std::string& dir) {
    // Each prefix that ends before a slash or at the full length is made in turn: "/a/b" tries
    // "/a", then "/a/b". Starting at 1 skips the empty prefix before a leading slash. An empty dir
    // makes nothing and fails in the stat below.
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    // mkdir also reports EEXIST when a plain file has the name, so the result is checked to be a
    // folder.
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// Owns one descriptor and closes it when the scope ends; the destructor leaves the negative value
// of a failed open alone. Not copyable, since two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // close() reports a late write error on some file systems: it counts.
    int close() {
        const int fd = fd_;
        // Cleared first, so that the destructor does not close the number again: by then another
        // thread may have been given it.
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress and no error would repeat forever, so it counts as an I/O error.
        if (n == 0) return EIO;
        // write may take fewer bytes than asked for; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// A rename changes the folder's entries, so it is sure to outlast a power loss only once the
// folder itself is flushed.
int sync_folder(const std::string& dir) {
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return errno;
    return ::fsync(folder.get()) == 0 ? 0 : errno;
}

// One name per attempt: two writers in one process never share a temporary file.
std::string temporary_name(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart, the counter keeps calls apart: "a.json" in process 812
    // gives ".a.json.tmp-812-0", then ".a.json.tmp-812-1".
    return "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// The new file, complete and on the disk, under a temporary name: 0 or the error number.
int write_temporary(const std::string& path, std::string_view bytes) {
    // O_EXCL fails on an existing name instead of writing into a file that belongs to someone
    // else.
    Fd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.get() < 0) return errno;
    // An early return leaves a partial file behind; the caller removes it.
    if (const int error = write_all(file.get(), bytes)) return error;
    if (::fsync(file.get()) != 0) return errno;
    return file.close();
}

}  // namespace

std::string failure_reason(int error_number, const std::string& dir) {
    const WriteProblem problem = [&] {
        switch (error_number) {
        case ENOSPC:
        case EDQUOT:
            return WriteProblem::NoSpace;
        case EROFS:
        case EACCES:
        case EPERM:
            return WriteProblem::NoAccess;
        default:
            return WriteProblem::Other;
        }
    }();
    return write_failure_words(problem, dir, std::strerror(error_number));
}

std::optional<WriteFailure> replace_file(const std::string& dir, const std::string& name, std::string_view bytes,
                                         const std::string& previous) {
    if (const int error = make_folders(dir)) return WriteFailure{failure_reason(error, dir)};
    const std::string target = join(dir, name);
    const std::string temporary = join(dir, temporary_name(name));
    if (const int error = write_temporary(temporary, bytes)) {
        ::unlink(temporary.c_str());
        return WriteFailure{failure_reason(error, dir)};
    }
    // The previous generation is a second name for the current file, made before the current name
    // moves on: at every moment the name holds a whole file, the old one or the new one.
    if (!previous.empty()) {
        const std::string kept = join(dir, previous);
        // link refuses a name that exists, so the old content is linked under a temporary name
        // first and then renamed over the earlier generation.
        const std::string linking = join(dir, temporary_name(previous));
        if (::link(target.c_str(), linking.c_str()) == 0) {
            if (::rename(linking.c_str(), kept.c_str()) != 0) ::unlink(linking.c_str());
        }
        // Without a current file there is nothing to keep; where the file system has no hard
        // links the previous generation stays one write older, which loses nothing.
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // Taken before unlink, which may change errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return WriteFailure{failure_reason(error, dir)};
    }
    if (const int error = sync_folder(dir)) return WriteFailure{failure_reason(error, dir)};
    return std::nullopt;
}

std::optional<std::string> read_whole_file(const std::string& path) {
    Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) return content;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<FileEnd> read_file_end(const std::string& path, std::size_t bytes) {
    Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // With bytes = 64, a file of 100 bytes is read from 36, one of 40 bytes from 0.
    const std::uint64_t from = size > bytes ? size - bytes : 0;
    std::string text(static_cast<std::size_t>(size - from), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::pread(file.get(), text.data() + got, text.size() - got, static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        // An end of file here means the file shrank after fstat; the rest of text would be zero
        // bytes, so nothing is returned.
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return FileEnd{std::move(text), size};
}

bool move_aside(const std::string& dir, const std::string& name, const std::string& aside) {
    return ::rename(join(dir, name).c_str(), join(dir, aside).c_str()) == 0 && sync_folder(dir) == 0;
}

bool remove_file(const std::string& dir, const std::string& name) {
    if (::unlink(join(dir, name).c_str()) != 0 && errno != ENOENT) return false;
    sync_folder(dir);
    return true;
}

std::optional<WriteFailure> check_writable_folder(const std::string& dir) {
    struct stat info {};
    // Comes before make_folders so that a plain file under this name gets its own message, not
    // "cannot be created".
    if (::stat(dir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return WriteFailure{not_a_folder_words(dir)};
    if (const int error = make_folders(dir))
        return WriteFailure{folder_not_created_words(dir, std::strerror(error))};
    // Making a real file is the test, as it also meets read-only file systems and quotas that the
    // permission bits do not show.
    const std::string probe = join(dir, temporary_name("probe"));
    Fd file(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        const int error = errno;
        return WriteFailure{folder_not_written_words(dir, std::strerror(error))};
    }
    file.close();
    ::unlink(probe.c_str());
    return std::nullopt;
}

}  // namespace zanfora
