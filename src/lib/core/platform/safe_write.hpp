// The one place that touches the file system to replace a file so that a crash, a kill or a power
// loss at any moment leaves either the old or the new content under the name, never a mixture.
// POSIX in safe_write_posix.cpp, Win32 in safe_write_windows.cpp (ReplaceFileW
// does the rename with a backup in one call).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zanfora {

// Why a write did not happen, in words for the user ("not enough space in FOLDER").
struct WriteFailure {
    std::string reason;
};

// Writes `bytes` to dir/name: a temporary file in the same folder, written whole and flushed to
// the disk, then renamed over the name, then the folder itself flushed. When `previous` is given,
// the content the name held before stays under dir/previous (one generation). The folder is made
// first when it is missing (removed while running). On failure nothing under `name` or `previous`
// has changed and the temporary file is gone.
std::optional<WriteFailure> replace_file(const std::string& dir, const std::string& name, std::string_view bytes,
                                         const std::string& previous = {});

// The whole content of a file; nullopt when it cannot be read (or does not exist).
std::optional<std::string> read_whole_file(const std::string& path);

// The last `bytes` bytes of a file and its size; nullopt when it cannot be read.
struct FileEnd {
    std::string text;
    std::uint64_t size = 0;
};
std::optional<FileEnd> read_file_end(const std::string& path, std::size_t bytes);

// Renames dir/name to dir/aside, replacing an earlier file of that name; false when it cannot.
bool move_aside(const std::string& dir, const std::string& name, const std::string& aside);

// Removes dir/name; true when it is gone (or was never there).
bool remove_file(const std::string& dir, const std::string& name);

// Why a folder cannot hold the program's files (not creatable, not writable), or nullopt when a
// file can be made in it. Makes the folder (and its parents) when missing.
std::optional<WriteFailure> check_writable_folder(const std::string& dir);

// The user's words for a failed file operation in `dir` with the system's error number.
std::string failure_reason(int error_number, const std::string& dir);

}  // namespace zanfora
