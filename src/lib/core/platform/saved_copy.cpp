#include "core/platform/saved_copy.hpp"

#include <nlohmann/json.hpp>

#include "core/platform/safe_write.hpp"

namespace zanfora {
namespace {

std::string join(const std::string& dir, const std::string& name) { return dir + "/" + name; }

// Sound enough to offer to the page, which applies its own reading rules: the file was written
// whole, as JSON text. A cut or overwritten file fails here.
bool reads_as_json(const std::string& text) { return !text.empty() && nlohmann::json::accept(text); }

}  // namespace

std::string saved_copy_script(const CopyStatus& status) {
    const nlohmann::json detail{{"failure", status.failure ? nlohmann::json(*status.failure) : nlohmann::json()},
                                {"attempts", status.attempts}};
    return "window.dispatchEvent(new CustomEvent('hostsavedcopy', {detail: " +
           detail.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + "}));";
}

SavedCopy::SavedCopy(std::string dir, Listener listener)
    : dir_(std::move(dir)), listener_(std::move(listener)), thread_([this] { run(); }) {}

SavedCopy::~SavedCopy() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool SavedCopy::keep(std::string text) {
    if (text.empty()) return false;
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(text);
    }
    wake_.notify_all();
    return true;
}

CopyStatus SavedCopy::status() {
    std::lock_guard lock(mutex_);
    return status_;
}

CopyStatus SavedCopy::flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_ && !writing_; });
    return status_;
}

void SavedCopy::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping with nothing left to write
        std::string text = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        const auto failure = replace_file(dir_, kSavedCopyName, text, kSavedPreviousName);
        lock.lock();
        writing_ = false;
        const std::optional<std::string> reason = failure ? std::optional(failure->reason) : std::nullopt;
        const bool changed = reason != status_.failure || (status_.written == 0 && !reason);
        status_.failure = reason;
        ++status_.attempts;
        if (!reason) ++status_.written;
        const CopyStatus told = status_;
        if (changed && listener_) {
            lock.unlock();
            listener_(told);
            lock.lock();
        }
        done_.notify_all();
    }
}

SavedCopies SavedCopy::read() {
    SavedCopies copies;
    const auto take = [&](const char* name, std::optional<std::string>& into) {
        auto text = read_whole_file(join(dir_, name));
        if (!text) return;
        if (reads_as_json(*text)) {
            into = std::move(*text);
            return;
        }
        // Kept for whoever wants to look at it; the next write would otherwise replace it.
        if (move_aside(dir_, name, std::string(name) + kSavedDamagedSuffix))
            copies.damaged.push_back(std::string(name) + kSavedDamagedSuffix);
    };
    take(kSavedCopyName, copies.current);
    take(kSavedPreviousName, copies.previous);
    return copies;
}

bool SavedCopy::forget() {
    flush();
    std::lock_guard lock(mutex_);
    const bool current = remove_file(dir_, kSavedCopyName);
    const bool previous = remove_file(dir_, kSavedPreviousName);
    return current && previous;
}

}  // namespace zanfora
