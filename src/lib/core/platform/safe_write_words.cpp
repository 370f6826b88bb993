/*
 * Builds the failure sentences by joining strings. Missing access goes through
 * folder_not_written_words, so a failed save and a failed folder check read alike.
 */
#include "core/platform/safe_write_words.hpp"

namespace zanfora {

std::string write_failure_words(WriteProblem problem, const std::string& dir, const std::string& why) {
    switch (problem) {
    case WriteProblem::NoSpace:
        // why is left out, as the sentence already names the cause.
        return "not enough space in " + dir;
    case WriteProblem::NoAccess:
        return folder_not_written_words(dir, why);
    case WriteProblem::Other:
        break;
    }
    return "cannot write in " + dir + " (" + why + ")";
}

std::string not_a_folder_words(const std::string& dir) { return dir + " is not a folder"; }

std::string folder_not_created_words(const std::string& dir, const std::string& why) {
    return "the folder " + dir + " cannot be created (" + why + ")";
}

std::string folder_not_written_words(const std::string& dir, const std::string& why) {
    return "the folder " + dir + " cannot be written (" + why + ")";
}

}  // namespace zanfora
