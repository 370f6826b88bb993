/*
 * Checks download_problem, which compares what was received with what reached the disk and returns
 * a message, or nothing when the file is whole.
 */
#include "core/platform/download_check.hpp"

#include <gtest/gtest.h>

namespace zanfora {
namespace {

TEST(DownloadProblem, OnlyAWholeFileIsSaved) {
    constexpr std::uint64_t lots = 1ull << 30;
    struct Case {
        DownloadFacts facts;
        std::optional<std::string> said;
    };
    // The rows also fix which reason wins. Little free space is named before the reported error,
    // as with 4096 bytes left, and that error counts even when both sizes agree. With the free
    // space unknown, the sizes alone decide.
    const Case cases[] = {
        {{24166, 24166, lots, "/d", ""}, std::nullopt},
        {{0, 0, lots, "/d", ""}, std::nullopt},  // an empty export is whole
        {{24166, 16384, 0, "/d", ""}, "not enough space in /d"},
        {{24166, 16384, lots, "/d", ""}, "only 16384 of 24166 bytes were written"},
        {{24166, std::nullopt, lots, "/d", ""}, "the file was not written"},
        {{0, std::nullopt, 4096, "/d", "Load request cancelled"}, "not enough space in /d"},
        {{0, std::nullopt, lots, "/d", "Load request cancelled"}, "Load request cancelled"},
        {{24166, 24166, lots, "/d", "Load request cancelled"}, "Load request cancelled"},
        {{24166, 16384, std::nullopt, "/d", ""}, "only 16384 of 24166 bytes were written"},
    };
    for (const Case& c : cases) {
        // 999 only marks a missing file in the failure text.
        EXPECT_EQ(download_problem(c.facts), c.said)
            << c.facts.received << " " << c.facts.on_disk.value_or(999) << " " << c.facts.error;
    }
}

}  // namespace
}  // namespace zanfora
