// The POSIX safe write's own cases: a write cut short by the file-size limit, the errno words.
#include "core/platform/safe_write.hpp"

#include <gtest/gtest.h>

#include "saved_copy_folder.hpp"

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

namespace zanfora {
namespace {

using test::SavedCopyFolder;

TEST_F(SavedCopyFolder, AWriteCutShortChangesNothing) {
    EXPECT_FALSE(replace_file(dir, "a.json", "old", "a.prev"));
    EXPECT_FALSE(replace_file(dir, "a.json", "good", "a.prev"));
    // The process may not write files larger than 4 bytes: the write stops part-way, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit tiny = before;
    tiny.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const auto failure = replace_file(dir, "a.json", "much longer text", "a.prev");
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, failure_reason(EFBIG, dir));
    EXPECT_EQ(text("a.json"), "good");
    EXPECT_EQ(text("a.prev"), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.json", "a.prev"}));
}

TEST(FailureReason, SaysWhatTheUserCanDoSomethingAbout) {
    EXPECT_EQ(failure_reason(ENOSPC, "/p"), "not enough space in /p");
    EXPECT_EQ(failure_reason(EDQUOT, "/p"), "not enough space in /p");
    EXPECT_EQ(failure_reason(EROFS, "/p"), "the folder /p cannot be written (Read-only file system)");
    EXPECT_EQ(failure_reason(EIO, "/p"), "cannot write in /p (Input/output error)");
}

}  // namespace
}  // namespace zanfora
