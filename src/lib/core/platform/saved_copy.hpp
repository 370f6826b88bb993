// The host's own copy of the page's saved record, in the profile folder beside the web view's
// storage: the web view writes its storage late and drops it without a word (a killed network
// process, a full disk, a damaged database), so the page hands every record it stores to the host
// as well. Writes run on a thread of their own and are coalesced: the page never waits on the disk,
// and a burst of records costs one write of the latest.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zanfora {

// The file names inside the profile folder.
inline constexpr const char* kSavedCopyName = "saved-project.json";
inline constexpr const char* kSavedPreviousName = "saved-project.previous.json";
inline constexpr const char* kSavedDamagedSuffix = ".damaged";

// How the latest write went: `failure` empty once a write succeeded.
struct CopyStatus {
    std::uint64_t written = 0;   // how many writes succeeded so far
    std::uint64_t attempts = 0;  // how many writes ended so far: orders outcomes told apart
    std::optional<std::string> failure;
};

// The copies that read as JSON, newest first; a copy that does not is moved aside (NAME.damaged)
// and named in `damaged`.
struct SavedCopies {
    std::optional<std::string> current;
    std::optional<std::string> previous;
    std::vector<std::string> damaged;
};

// What a start needs to choose a copy without reading it: the generation the page wrote as the
// record's last field (`,"savedGeneration":N}`, 0 where there is none) and the size.
struct CopyInfo {
    std::uint64_t generation = 0;
    std::uint64_t bytes = 0;
};
struct CopyInfos {
    std::optional<CopyInfo> current;
    std::optional<CopyInfo> previous;
};

// The generation at the end of a record's text, 0 when it carries none.
std::uint64_t generation_at_end(std::string_view tail);

// The script that tells the page of a changed outcome: a `hostsavedcopy` event on window with
// detail {failure: text | null, attempts}.
std::string saved_copy_script(const CopyStatus& status);

// What the bridge's store commands use of the host's copy; a backend that keeps one hands it over
// (HostServices::saved_copy), so the commands need no file code of their own.
class SavedCopy {
public:
    virtual ~SavedCopy() = default;
    virtual bool keep(std::string text) = 0;
    virtual bool keep_literal(std::string literal) = 0;
    virtual CopyStatus status() = 0;
    virtual CopyStatus flush() = 0;
    virtual SavedCopies read() = 0;
    virtual CopyInfos peek() = 0;
    virtual std::optional<std::string> read_one(bool previous, std::vector<std::string>& damaged) = 0;
    virtual bool forget() = 0;
};

// The copy in files of a folder, written by the safe write on a thread of its own.
class FileSavedCopy final : public SavedCopy {
public:
    // Told on the writing thread whenever the outcome changes (a first failure, a new reason, the
    // first success after failures); the caller moves it to its own thread.
    using Listener = std::function<void(const CopyStatus&)>;

    FileSavedCopy(std::string dir, Listener listener);
    ~FileSavedCopy() override;  // writes what is pending, then ends the thread
    FileSavedCopy(const FileSavedCopy&) = delete;
    FileSavedCopy& operator=(const FileSavedCopy&) = delete;

    // Queues `text` to be written; an earlier text not yet written is dropped for it. An empty
    // text is refused (false): it would replace a saved project with nothing.
    bool keep(std::string text) override;
    // The same for a text still written as a JSON string literal ("..." with its escapes), decoded
    // on the writing thread: decoding megabytes costs tens of milliseconds the caller's thread
    // need not spend. A literal that is not one string, or an empty one, is never written (the
    // outcome says so).
    bool keep_literal(std::string literal) override;

    // The outcome of the latest write, without waiting.
    CopyStatus status() override;

    // Blocks until everything queued so far is written or has failed; the status after it.
    CopyStatus flush() override;

    // The copies on disk (reads the files, moves damaged ones aside). Call before the first keep.
    SavedCopies read() override;
    // The generations and sizes of the copies on disk, read from the files' ends only.
    CopyInfos peek() override;
    // One copy's text ("current" or "previous"); nullopt when it is missing or damaged (then it
    // is moved aside and its new name added to `damaged`).
    std::optional<std::string> read_one(bool previous, std::vector<std::string>& damaged) override;

    // Removes both generations (the reset): false when one could not be removed.
    bool forget() override;

    const std::string& dir() const { return dir_; }

private:
    void run();

    std::string dir_;
    Listener listener_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    struct Pending {
        std::string data;
        bool literal = false;
    };
    std::optional<Pending> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    CopyStatus status_;
    std::thread thread_;
};

}  // namespace zanfora
