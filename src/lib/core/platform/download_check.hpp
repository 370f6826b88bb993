// Whether a finished download is whole: the web view reports a download finished even where the
// disk took only part of it, which would leave a cut file announced as saved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zanfora {

struct DownloadFacts {
    std::uint64_t received = 0;                // bytes the web view handed over
    std::optional<std::uint64_t> on_disk;      // the file's size; nullopt when there is no file
    std::optional<std::uint64_t> free_bytes;   // room left in the folder, where known
    std::string folder;                        // for the message
    std::string error;                         // the web view's failure, empty when it reported none
};

// Below this much room a failed write is put down to the full disk (file systems keep a reserve).
inline constexpr std::uint64_t kLowSpaceBytes = 256 * 1024;

// nullopt when the download is whole; otherwise what the user is told after "Download failed: "
// ("not enough space in FOLDER", "only N of M bytes were written", the web view's error).
std::optional<std::string> download_problem(const DownloadFacts& facts);

}  // namespace zanfora
