// The user's words for the safe write's failures, shared by the POSIX and the Windows file code:
// each system sorts its own error numbers into these kinds and brings its own description.
#pragma once

#include <string>

namespace zanfora {

enum class WriteProblem {
    NoSpace,   // the disk or the user's quota is full
    NoAccess,  // no permission, a read-only file system or medium
    Other,
};

// "not enough space in DIR", "the folder DIR cannot be written (WHY)", "cannot write in DIR (WHY)".
std::string write_failure_words(WriteProblem problem, const std::string& dir, const std::string& why);

// What check_writable_folder says of a folder that is no folder, cannot be made, or takes no file.
std::string not_a_folder_words(const std::string& dir);
std::string folder_not_created_words(const std::string& dir, const std::string& why);
std::string folder_not_written_words(const std::string& dir, const std::string& why);

}  // namespace zanfora
