#include "core/platform/safe_write.hpp"
#include "core/platform/safe_write_words.hpp"
#include "core/text/utf16.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

namespace zanfora {
namespace {

// A kernel handle of this file's own (the core has no toolkit, so no backend's handle class).
class File {
public:
    explicit File(HANDLE handle) : handle_(handle) {}
    ~File() {
        if (*this) CloseHandle(handle_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // Closing can report a late write error: it counts.
    DWORD close() {
        const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        return CloseHandle(handle) ? ERROR_SUCCESS : GetLastError();
    }

private:
    HANDLE handle_;
};

// A path the wide file functions take at any length and in any script: absolute, with
// backslashes, behind the \\?\ prefix (which turns off the 260-character limit and every rewriting
// of the name, so the separators must be right before).
std::wstring native(const std::string& utf8) {
    std::wstring path = wide(utf8);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.starts_with(L"\\\\?\\")) return path;
    if (const DWORD need = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr)) {
        std::wstring full(need, L'\0');
        const DWORD got = GetFullPathNameW(path.c_str(), need, full.data(), nullptr);
        if (got > 0 && got < need) {
            full.resize(got);
            path = std::move(full);
        }
    }
    if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

std::wstring join(const std::wstring& folder, const std::string& name) {
    return folder.ends_with(L'\\') ? folder + wide(name) : folder + L"\\" + wide(name);
}

bool is_folder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The system's description of an error, without the closing full stop strerror's texts lack too.
std::string system_text(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error) : narrow(text);
}

// mkdir -p below the drive or share, which is never made; 0 or the error.
DWORD make_folders(const std::wstring& folder) {
    std::size_t root = 4;  // after \\?\ .
    if (folder.compare(root, 4, L"UNC\\") == 0) {
        root = folder.find(L'\\', root + 4);  // after the server
        if (root != std::wstring::npos) root = folder.find(L'\\', root + 1);  // after the share
    } else {
        root = folder.find(L'\\', root);  // after the drive
    }
    if (root == std::wstring::npos) return is_folder(folder) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
    for (std::size_t at = root + 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != L'\\') continue;
        const std::wstring part = folder.substr(0, at);
        if (CreateDirectoryW(part.c_str(), nullptr)) continue;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) return error;
        if (!is_folder(part)) return ERROR_DIRECTORY;
    }
    return ERROR_SUCCESS;
}

// One name per attempt: two writers in one process never share a temporary file.
std::string temporary_name(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    return "." + name + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
}

// The new file, complete and on the disk, under a temporary name: 0 or the error.
DWORD write_temporary(const std::wstring& path, std::string_view bytes) {
    File file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.get())) return GetLastError();
    return file.close();
}

// A new file under a name no file holds yet: moved there, the move itself on the disk before return.
DWORD move_to(const std::wstring& from, const std::wstring& to, bool replace) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExW(from.c_str(), to.c_str(), flags) ? ERROR_SUCCESS : GetLastError();
}

// The temporary file put under `target`, the file there before under `backup`. At every moment the
// name holds a whole file, the old one or the new one, except where ReplaceFileW itself leaves it
// empty (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2): then the new file is moved in, or else the old one back,
// or else both stay where they are (nothing is removed that holds the only copy of a content).
DWORD replace_with_backup(const std::wstring& target, const std::wstring& temporary, const std::wstring& backup) {
    if (ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
        return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        // No file under the name yet (the first write): nothing to replace, nothing to keep.
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) break;
        if (const DWORD moved = move_to(temporary, target, true)) {
            DeleteFileW(temporary.c_str());
            return moved;
        }
        return ERROR_SUCCESS;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        // The old file is under the backup name already, the new one still under its own.
        if (move_to(temporary, target, false) == ERROR_SUCCESS) return ERROR_SUCCESS;
        if (move_to(backup, target, false) == ERROR_SUCCESS) DeleteFileW(temporary.c_str());
        return error;
    default:
        // ERROR_UNABLE_TO_REMOVE_REPLACED, ERROR_UNABLE_TO_MOVE_REPLACEMENT with a backup name, a
        // sharing violation, no access: both files keep their names.
        break;
    }
    DeleteFileW(temporary.c_str());
    return error;
}

}  // namespace

std::string failure_reason(int error_number, const std::string& dir) {
    const auto error = static_cast<DWORD>(error_number);
    const WriteProblem problem = [&] {
        switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return WriteProblem::NoSpace;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return WriteProblem::NoAccess;
        default:
            return WriteProblem::Other;
        }
    }();
    return write_failure_words(problem, dir, system_text(error));
}

std::optional<WriteFailure> replace_file(const std::string& dir, const std::string& name, std::string_view bytes,
                                         const std::string& previous) {
    const auto failed = [&](DWORD error) { return WriteFailure{failure_reason(static_cast<int>(error), dir)}; };
    const std::wstring folder = native(dir);
    if (const DWORD error = make_folders(folder)) return failed(error);
    const std::wstring target = join(folder, name);
    const std::wstring temporary = join(folder, temporary_name(name));
    if (const DWORD error = write_temporary(temporary, bytes)) {
        DeleteFileW(temporary.c_str());
        return failed(error);
    }
    // Always a backup name, the caller's or one of our own removed afterwards: without one, a
    // failure of ReplaceFileW half-way leaves no file under the name at all.
    const std::wstring backup = join(folder, previous.empty() ? temporary_name(name + ".old") : previous);
    if (const DWORD error = replace_with_backup(target, temporary, backup)) return failed(error);
    if (previous.empty()) DeleteFileW(backup.c_str());
    return std::nullopt;
}

namespace {

// Opened for reading the way that never stands in the writer's way: it may replace, rename or
// remove the file while it is read.
File open_to_read(const std::string& path, DWORD flags) {
    return File(CreateFileW(native(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr));
}

// `size` bytes from `offset`; false when they cannot all be read.
bool read_at(HANDLE file, std::uint64_t offset, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>((offset + got) & 0xffffffffu);
        at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(file, into + got, chunk, &read, &at) || read == 0) return false;
        got += read;
    }
    return true;
}

std::optional<std::uint64_t> size_of(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path) {
    File file = open_to_read(path, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file) return std::nullopt;
    const auto size = size_of(file.get());
    if (!size || *size > std::numeric_limits<std::size_t>::max() / 2) return std::nullopt;
    std::string content(static_cast<std::size_t>(*size), '\0');
    if (!read_at(file.get(), 0, content.data(), content.size())) return std::nullopt;
    return content;
}

std::optional<FileEnd> read_file_end(const std::string& path, std::size_t bytes) {
    File file = open_to_read(path, 0);
    if (!file) return std::nullopt;
    const auto size = size_of(file.get());
    if (!size) return std::nullopt;
    const std::uint64_t from = *size > bytes ? *size - bytes : 0;
    std::string text(static_cast<std::size_t>(*size - from), '\0');
    if (!read_at(file.get(), from, text.data(), text.size())) return std::nullopt;
    return FileEnd{std::move(text), *size};
}

bool move_aside(const std::string& dir, const std::string& name, const std::string& aside) {
    const std::wstring folder = native(dir);
    return move_to(join(folder, name), join(folder, aside), true) == ERROR_SUCCESS;
}

bool remove_file(const std::string& dir, const std::string& name) {
    if (DeleteFileW(join(native(dir), name).c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::optional<WriteFailure> check_writable_folder(const std::string& dir) {
    const std::wstring folder = native(dir);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return WriteFailure{not_a_folder_words(dir)};
    if (const DWORD error = make_folders(folder)) return WriteFailure{folder_not_created_words(dir, system_text(error))};
    // Removed by the system when closed, even when this process ends first.
    File probe(CreateFileW(join(folder, temporary_name("probe")).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!probe) return WriteFailure{folder_not_written_words(dir, system_text(GetLastError()))};
    return std::nullopt;
}

}  // namespace zanfora
