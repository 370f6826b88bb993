/*
 * Writes the latest record to disk on a background thread, so that the caller does not wait for
 * the file system. keep and keep_literal fill a single pending slot and signal wake_; run empties
 * the slot, writes through replace_file without the lock, updates the status and signals done_, on
 * which flush waits. mutex_ guards the slot, the flags and the status. Reading goes straight to
 * the files: read checks both generations as JSON, while peek looks only at their last bytes.
 */
#include "core/platform/saved_copy.hpp"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "core/platform/safe_write.hpp"

namespace zanfora {
namespace {

std::string join(const std::string& dir, const std::string& name) { return dir + "/" + name; }

// Sound enough to offer to the page, which applies its own reading rules: the file was written
// whole, as JSON text. A cut or overwritten file fails here.
bool reads_as_json(const std::string& text) { return !text.empty() && nlohmann::json::accept(text); }

// A JSON string literal's text; nullopt unless it is exactly one non-empty string. simdjson: a
// record of 5 MB decodes in a few milliseconds, where nlohmann's reader takes about 80.
std::optional<std::string> decode_literal(const std::string& literal) {
    // The whole document is checked, trailing content and surrogates included.
    simdjson::dom::parser parser;
    std::string_view text;
    if (parser.parse(literal).get_string().get(text) != simdjson::SUCCESS || text.empty()) return std::nullopt;
    // text points into memory the parser owns, so it is copied before the parser goes.
    return std::string(text);
}

}  // namespace

std::string saved_copy_script(const CopyStatus& status) {
    const nlohmann::json detail{{"failure", status.failure ? nlohmann::json(*status.failure) : nlohmann::json()},
                                {"attempts", status.attempts}};
    // Invalid UTF-8 is replaced, where the default handler would throw; non-ASCII characters are
    // escaped, so the detail is plain ASCII.
    return "window.dispatchEvent(new CustomEvent('hostsavedcopy', {detail: " +
           detail.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + "}));";
}

// run uses the other members at once, so thread_ must be initialised after them.
FileSavedCopy::FileSavedCopy(std::string dir, Listener listener)
    : dir_(std::move(dir)), listener_(std::move(listener)), thread_([this] { run(); }) {}

// A record still pending is written before join returns, since run leaves only with an empty slot.
FileSavedCopy::~FileSavedCopy() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool FileSavedCopy::keep(std::string text) {
    if (text.empty()) return false;
    {
        std::lock_guard lock(mutex_);
        // Overwrites a record not yet taken: of three calls during one write, only the last
        // reaches the disk.
        pending_ = Pending{std::move(text), false};
    }
    wake_.notify_all();
    return true;
}

bool FileSavedCopy::keep_literal(std::string literal) {
    // Only the quotes are checked here, to keep the caller's part short; a literal that does not
    // decode shows up later as a failure in the status.
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"' || literal == "\"\"") return false;
    {
        std::lock_guard lock(mutex_);
        pending_ = Pending{std::move(literal), true};
    }
    wake_.notify_all();
    return true;
}

CopyStatus FileSavedCopy::status() {
    std::lock_guard lock(mutex_);
    return status_;
}

CopyStatus FileSavedCopy::flush() {
    std::unique_lock lock(mutex_);
    // Both are needed: while a write is under way the slot is already empty.
    done_.wait(lock, [this] { return !pending_ && !writing_; });
    return status_;
}

void FileSavedCopy::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping with nothing left to write
        Pending next = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        const auto text = next.literal ? decode_literal(next.data) : std::optional(std::move(next.data));
        const auto failure = text ? replace_file(dir_, kSavedCopyName, *text, kSavedPreviousName)
                                  : std::optional(WriteFailure{"the record handed over is not text"});
        lock.lock();
        writing_ = false;
        const std::optional<std::string> reason = failure ? std::optional(failure->reason) : std::nullopt;
        // True for the first success, a new failure reason and a recovery; further successes in a
        // row are not told.
        const bool changed = reason != status_.failure || (status_.written == 0 && !reason);
        status_.failure = reason;
        ++status_.attempts;
        if (!reason) ++status_.written;
        const CopyStatus told = status_;
        if (changed && listener_) {
            // Unlocked so that the listener, which runs on this thread, can call status or keep
            // without a deadlock.
            lock.unlock();
            listener_(told);
            lock.lock();
        }
        done_.notify_all();
    }
}

// Reads the number from a closing savedGeneration field without parsing the record: a text ending
// in ,"savedGeneration":42} gives 42. 0 stands for none found, also when the field is not the last
// one.
std::uint64_t generation_at_end(std::string_view tail) {
    while (!tail.empty() && (tail.back() == ' ' || tail.back() == '\n' || tail.back() == '\r' || tail.back() == '\t'))
        tail.remove_suffix(1);
    if (!tail.ends_with('}')) return 0;
    tail.remove_suffix(1);
    std::size_t digits = 0;
    while (digits < tail.size() && digits < 16 && tail[tail.size() - 1 - digits] >= '0' &&
           tail[tail.size() - 1 - digits] <= '9')
        ++digits;
    // The scan stops at 16 digits, enough to tell that a number is too long; the 15 allowed always
    // fit in 64 bits.
    constexpr std::string_view field = ",\"savedGeneration\":";
    if (digits == 0 || digits > 15 || !tail.substr(0, tail.size() - digits).ends_with(field)) return 0;
    return std::stoull(std::string(tail.substr(tail.size() - digits)));
}

std::optional<std::string> FileSavedCopy::read_one(bool previous, std::vector<std::string>& damaged) {
    const std::string name = previous ? kSavedPreviousName : kSavedCopyName;
    auto text = read_whole_file(join(dir_, name));
    if (!text) return std::nullopt;
    if (reads_as_json(*text)) return text;
    // Kept for whoever wants to look at it; the next write would otherwise replace it.
    if (move_aside(dir_, name, name + kSavedDamagedSuffix)) damaged.push_back(name + kSavedDamagedSuffix);
    return std::nullopt;
}

SavedCopies FileSavedCopy::read() {
    SavedCopies copies;
    copies.current = read_one(false, copies.damaged);
    copies.previous = read_one(true, copies.damaged);
    return copies;
}

CopyInfos FileSavedCopy::peek() {
    const auto info = [&](const char* name) -> std::optional<CopyInfo> {
        // The field takes 19 characters, the number up to 15 and the brace 1, so 64 bytes leave 29
        // for trailing white space.
        const auto tail = read_file_end(join(dir_, name), 64);
        if (!tail) return std::nullopt;
        return CopyInfo{generation_at_end(tail->text), tail->size};
    };
    return CopyInfos{info(kSavedCopyName), info(kSavedPreviousName)};
}

bool FileSavedCopy::forget() {
    // A write still under way could otherwise put the files back after their removal.
    flush();
    std::lock_guard lock(mutex_);
    // Both removals run before the results are combined, so a failed first one does not skip the
    // second.
    const bool current = remove_file(dir_, kSavedCopyName);
    const bool previous = remove_file(dir_, kSavedPreviousName);
    return current && previous;
}

}  // namespace zanfora
