/*
 * Checks the saved copy of the page's document from the file functions up to the bridge commands.
 * A record goes from the bridge to FileSavedCopy::keep(), which accepts it for a writing thread;
 * that thread replaces the current file and keeps the one before as the previous generation. The
 * tests call flush() before looking at the disk or at the outcome, because keep() returning true
 * says nothing about the write. A callback passed to FileSavedCopy tells of changes between
 * failure and success. Reading goes the other way, either as a short peek or as full text.
 */
#include "core/platform/saved_copy.hpp"
#include "core/platform/safe_write.hpp"

#include <gtest/gtest.h>

#include "saved_copy_folder.hpp"
#include "test_support.hpp"

#include <mutex>
#include <vector>

namespace zanfora {
namespace {

namespace fs = std::filesystem;
using test::SavedCopyFolder;
using test::u8;

TEST_F(SavedCopyFolder, EachWriteKeepsThePreviousGeneration) {
    // An empty result means success here: replace_file returns a failure or nothing. With no
    // earlier file there is nothing to keep, so a.prev does not appear yet.
    EXPECT_FALSE(replace_file(u8(dir), "a.json", "1", "a.prev"));
    EXPECT_EQ(names(), (std::vector<std::string>{"a.json"}));
    EXPECT_FALSE(replace_file(u8(dir), "a.json", "2", "a.prev"));
    EXPECT_FALSE(replace_file(u8(dir), "a.json", "3", "a.prev"));
    EXPECT_EQ(text("a.json"), "3");
    EXPECT_EQ(text("a.prev"), "2");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.json", "a.prev"}));  // no temporary file left
}

TEST_F(SavedCopyFolder, AFolderRemovedIsMadeAgain) {
    fs::remove_all(dir);
    // Two levels are missing, `dir` and "deeper", and the write has to make both.
    EXPECT_FALSE(replace_file(u8(dir / "deeper"), "a.json", "x", "a.prev"));
    std::ifstream in(dir / "deeper" / "a.json");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "x");
}

// The number counts only as the last member before the closing brace, with a line end allowed
// after it. In all other cases the answer is 0, so 0 means "unknown" and not a real generation.
TEST(GenerationAtEnd, OnlyWhereThePageWritesIt) {
    const std::pair<std::string_view, std::uint64_t> cases[] = {
        {R"({"layers":[],"savedGeneration":41})", 41},
        {R"({"layers":[],"savedGeneration":41}
)", 41},
        {R"({"savedGeneration":7,"layers":[]})", 0},
        {R"({"layers":[],"savedGeneration":41)", 0},   // cut short
        {R"({"layers":[],"savedGeneration":})", 0},
        {R"({"layers":[],"savedGeneration":1234567890123456})", 0},  // beyond what the page counts to
        {"", 0},
        {"}", 0},
    };
    for (const auto& [text, generation] : cases) EXPECT_EQ(generation_at_end(text), generation) << text;
}

TEST_F(SavedCopyFolder, PeekingReadsOnlyTheEnds) {
    // No callback: a copy must work without anyone listening.
    FileSavedCopy copy(u8(dir), nullptr);
    EXPECT_FALSE(copy.peek().current);
    copy.keep(R"({"layers":[],"savedGeneration":1})");
    copy.keep(R"({"layers":[],"savedGeneration":2})");
    // Settles record 2 on disk before record 3 comes. Record 1 may be skipped or written; neither
    // changes what is current.
    copy.flush();
    copy.keep(std::string(R"({"layers":[")") + std::string(100000, 'x') + R"("],"savedGeneration":3})");
    copy.flush();
    const CopyInfos infos = copy.peek();
    ASSERT_TRUE(infos.current && infos.previous);
    EXPECT_EQ(infos.current->generation, 3u);
    // 12 bytes before the filler and 23 after it, 100035 together. The size is of the whole file,
    // and the generation is still found behind the long filler.
    EXPECT_EQ(infos.current->bytes, 12u + 100000u + 23u);
    EXPECT_EQ(infos.previous->generation, 2u);
}

TEST_F(SavedCopyFolder, AFolderThatIsAFileCannotBeUsed) {
    put("file", "x");
    // The path exists but is a file, which has its own message; a path below a file fails on
    // creating the folder instead.
    const auto failure = check_writable_folder(u8(dir / "file"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, u8(dir / "file") + " is not a folder");
    const auto under_file = check_writable_folder(u8(dir / "file" / "below"));
    ASSERT_TRUE(under_file);
#if defined(_WIN32)
    EXPECT_TRUE(under_file->reason.starts_with("the folder " + u8(dir / "file" / "below") + " cannot be created ("))
        << under_file->reason;
#else
    EXPECT_EQ(under_file->reason, "the folder " + (dir / "file" / "below").string() + " cannot be created (Not a directory)");
#endif
    // Checking is not passive: missing folders are made and stay.
    EXPECT_FALSE(check_writable_folder(u8(dir / "new" / "folder")));
    EXPECT_TRUE(fs::is_directory(dir / "new" / "folder"));
    EXPECT_TRUE(fs::is_empty(dir / "new" / "folder"));  // the probe is gone
}

TEST_F(SavedCopyFolder, ABurstOfRecordsEndsWithTheLatestOnDisk) {
    // The callback may run on the writing thread, so the list is guarded. Both are declared before
    // the copy and so outlive it, as the callback refers to them.
    std::mutex seen;
    std::vector<CopyStatus> told;
    FileSavedCopy copy(u8(dir), [&](const CopyStatus& status) {
        std::lock_guard lock(seen);
        told.push_back(status);
    });
    // True means the record was accepted, not that it is on disk.
    for (int i = 1; i <= 200; ++i) EXPECT_TRUE(copy.keep("{\"n\":" + std::to_string(i) + "}"));
    const CopyStatus status = copy.flush();
    EXPECT_FALSE(status.failure);
    // A record still waiting may give way to a newer one, so the number of writes depends on
    // timing: at least one, at most one for each record.
    EXPECT_GE(status.written, 1u);
    EXPECT_LE(status.written, 200u);
    EXPECT_EQ(text(kSavedCopyName), "{\"n\":200}");
    std::lock_guard lock(seen);
    ASSERT_EQ(told.size(), 1u);  // only the first success is news
    EXPECT_FALSE(told[0].failure);
}

TEST_F(SavedCopyFolder, AnEmptyRecordNeverReplacesASavedOne) {
    FileSavedCopy copy(u8(dir), nullptr);
    copy.keep("{\"a\":1}");
    copy.flush();
    // Refused at once, so the flush after it has nothing new to write and the old text stays.
    EXPECT_FALSE(copy.keep(""));
    copy.flush();
    EXPECT_EQ(text(kSavedCopyName), "{\"a\":1}");
}

TEST_F(SavedCopyFolder, FailuresAreToldOnceAndTheRecoveryToo) {
    std::mutex seen;
    std::vector<CopyStatus> told;
    const fs::path blocked = dir / "blocked";
    // A file where the folder should be makes writes fail on each platform, without needing
    // special rights.
    put("blocked", "a file where the folder should be");
    FileSavedCopy copy(u8(blocked), [&](const CopyStatus& status) {
        std::lock_guard lock(seen);
        told.push_back(status);
    });
    copy.keep("{}");
    EXPECT_TRUE(copy.flush().failure);
    copy.keep("{}");
    // flush() reports the failure each time, while the callback hears of it only once.
    EXPECT_TRUE(copy.flush().failure);
    // With the file gone the next write can make the folder itself and succeed.
    fs::remove(blocked);
    copy.keep("{\"b\":2}");
    EXPECT_FALSE(copy.flush().failure);
    std::lock_guard lock(seen);
    // Three writes but two messages: the first failure and the recovery. The repeated failure is
    // not news.
    ASSERT_EQ(told.size(), 2u);
#if defined(_WIN32)
    EXPECT_EQ(told[0].failure, failure_reason(ERROR_DIRECTORY, u8(blocked)));
#else
    EXPECT_EQ(told[0].failure, "cannot write in " + blocked.string() + " (Not a directory)");
#endif
    EXPECT_FALSE(told[1].failure);
}

// The two files are judged separately. With the current one cut short it reads as absent, and the
// previous one is still returned in its own field, not moved up into the current one's place.
TEST_F(SavedCopyFolder, ReadingOffersSoundCopiesAndKeepsDamagedOnesAside) {
    struct Case {
        const char* current;   // nullptr: no file
        const char* previous;
        std::optional<std::string> read_current, read_previous;
        // Names after the damaged files were set aside, that is, with the suffix added.
        std::vector<std::string> damaged;
    };
    const std::string cur = kSavedCopyName, prev = kSavedPreviousName, bad = kSavedDamagedSuffix;
    const std::vector<Case> cases{
        {"{\"a\":2}", "{\"a\":1}", "{\"a\":2}", "{\"a\":1}", {}},
        {"{\"a\":2", "{\"a\":1}", std::nullopt, "{\"a\":1}", {cur + bad}},         // cut short
        {"", "{\"a\":1}", std::nullopt, "{\"a\":1}", {cur + bad}},                 // emptied
        {"{\"a\":2}", "\x01\x02garbage", "{\"a\":2}", std::nullopt, {prev + bad}},  // overwritten
        {nullptr, nullptr, std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // Each case needs an empty folder, or files set aside by the one before would still be
        // there.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.current) put(cur, c.current);
        if (c.previous) put(prev, c.previous);
        FileSavedCopy copy(u8(dir), nullptr);
        const SavedCopies read = copy.read();
        EXPECT_EQ(read.current, c.read_current) << (c.current ? c.current : "none");
        EXPECT_EQ(read.previous, c.read_previous) << (c.previous ? c.previous : "none");
        EXPECT_EQ(read.damaged, c.damaged);
        // The damaged content is kept under the new name, not deleted.
        for (const std::string& name : c.damaged) EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
}

}  // namespace
}  // namespace zanfora

#include "core/bridge/bridge.hpp"

namespace zanfora {
namespace {

// A host that offers just a saved copy; the rest comes from NoHost. The pointer is not owned, so
// the copy must outlive the host, and null stands for a host without a copy.
struct CopyHost : test::NoHost {
    explicit CopyHost(SavedCopy* c) : copy(c) {}
    SavedCopy* copy;
    SavedCopy* saved_copy() override { return copy; }
};

// The "k" must be the same that the bridges below are built with; the origin and "main" are the
// same for each call.
Reply store_call(Bridge& bridge, std::string command, std::string args) {
    return bridge.dispatch(Call{"k", std::move(command), std::move(args), false, APP_ORIGIN, "main"});
}

TEST_F(SavedCopyFolder, ThePageKeepsReadsAndForgetsItsCopyThroughTheBridge) {
    FileSavedCopy copy(u8(dir), nullptr);
    CopyHost host(&copy);
    Bridge bridge(host, "k");
    const Reply kept = store_call(bridge, "store:keep_saved", R"({"text":"{\"a\":1}"})");
    EXPECT_TRUE(kept.ok) << kept.json;
    // Without this flush the second record could replace the first while it waits, and there would
    // be no previous generation to read.
    copy.flush();
    store_call(bridge, "store:keep_saved", R"({"text":"{\"a\":2}"})");
    copy.flush();
    const Reply peeked = store_call(bridge, "store:read_saved", "");
    ASSERT_TRUE(peeked.ok) << peeked.json;
    // Without arguments the command only peeks: sizes and generations, no text. {"a":1} is 7
    // bytes, and its generation is 0 because it carries no number at its end.
    EXPECT_EQ(peeked.json, R"({"attempts":2,"current":{"bytes":7,"generation":0},"failure":null,"previous":{"bytes":7,"generation":0}})");
    const Reply read = store_call(bridge, "store:read_saved", R"({"copy":"previous"})");
    EXPECT_EQ(read.json, R"({"damaged":[],"text":"{\"a\":1}"})");
    // An unknown copy name is an error, not taken as the current one.
    EXPECT_FALSE(store_call(bridge, "store:read_saved", R"({"copy":"other"})").ok);

    const Reply empty = store_call(bridge, "store:keep_saved", R"({"text":""})");
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(text(kSavedCopyName), "{\"a\":2}");
    EXPECT_FALSE(store_call(bridge, "store:keep_saved", R"({"text":5})").ok);

    EXPECT_TRUE(store_call(bridge, "store:forget_saved", "").ok);
    // Forgetting removes the previous generation along with the current one.
    EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(SavedCopyFolder, ALiteralIsDecodedOnTheWritingThreadAndNeverWrittenWhenItIsNoText) {
    FileSavedCopy copy(u8(dir), nullptr);
    CopyHost host(&copy);
    Bridge bridge(host, "k");
    EXPECT_TRUE(store_call(bridge, "store:keep_saved", R"({"text":"{\"a\":\"\u00e9\\n\"}"})").ok);
    EXPECT_FALSE(copy.flush().failure);
    EXPECT_EQ(text(kSavedCopyName), "{\"a\":\"\xc3\xa9\\n\"}");
    // Shapes the page never sends: each is refused whole, the copy on disk stays.
    const struct {
        const char* args;
        // Whether the bridge itself says yes. Some bad records are noticed only when the text is
        // decoded, after the answer has gone out.
        bool answered_ok;
    } cases[] = {
        {R"({"text":"a","x":"b"})", true},   // not one string: told as the write's outcome
        {R"({"text":"\ud800"})", true},      // a lone surrogate
        {R"({"text":""})", false},           // empty: refused at once
        {R"({"text":5})", false},
        {R"({"text":"x)", false},
    };
    for (const auto& c : cases) {
        const Reply reply = store_call(bridge, "store:keep_saved", c.args);
        EXPECT_EQ(reply.ok, c.answered_ok) << c.args << " " << reply.json;
        if (reply.ok) {
            // For a record accepted first and refused later, the flush is where the failure shows.
            EXPECT_EQ(copy.flush().failure, "the record handed over is not text") << c.args;
        }
        EXPECT_EQ(text(kSavedCopyName), "{\"a\":\"\xc3\xa9\\n\"}") << c.args;
    }
    store_call(bridge, "store:keep_saved", R"({"text":"{}"})");
    EXPECT_FALSE(copy.flush().failure) << "a good write clears the failure";
}

// A missing copy is a normal state: the three commands answer ok with "kept" false, so the page
// can tell it from an error.
TEST(StoreCommands, WithoutACopyThePageIsToldSo) {
    CopyHost host(nullptr);
    Bridge bridge(host, "k");
    for (const char* name : {"store:keep_saved", "store:read_saved", "store:forget_saved"}) {
        const Reply reply = store_call(bridge, name, R"({"text":"x"})");
        EXPECT_TRUE(reply.ok) << name;
        EXPECT_EQ(reply.json, R"({"kept":false})") << name;
    }
}

}  // namespace
}  // namespace zanfora
