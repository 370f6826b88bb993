/*
 * Judges a finished download whole or words the reason it is not, from the gathered facts alone.
 */
#include "core/platform/download_check.hpp"

namespace zanfora {

std::optional<std::string> download_problem(const DownloadFacts& facts) {
    const bool whole = facts.error.empty() && facts.on_disk && *facts.on_disk == facts.received;
    if (whole) return std::nullopt;
    // Comes before the reported error, so low space is named even when the web view gave its own
    // message.
    if (facts.free_bytes && *facts.free_bytes < kLowSpaceBytes) return "not enough space in " + facts.folder;
    if (!facts.error.empty()) return facts.error;
    if (!facts.on_disk) return "the file was not written";
    return "only " + std::to_string(*facts.on_disk) + " of " + std::to_string(facts.received) +
           " bytes were written";
}

}  // namespace zanfora
