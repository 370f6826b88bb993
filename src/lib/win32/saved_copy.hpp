// The host's copy of the saved record (core/platform/saved_copy.hpp) on the window's side: the
// writing thread's outcomes are posted to the main window, and the page hears them from there.
#pragma once

#include "core/platform/saved_copy.hpp"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

namespace zanfora::win32 {

class HostCopy {
public:
    explicit HostCopy(std::string dir);
    ~HostCopy();  // what is queued is written before it returns
    HostCopy(const HostCopy&) = delete;
    HostCopy& operator=(const HostCopy&) = delete;

    SavedCopy& copy() { return *copy_; }
    // The window the outcomes are posted to (kSavedCopyOutcome); none before it exists.
    void attach(HWND window) { window_.store(window); }

private:
    std::atomic<HWND> window_{nullptr};
    std::unique_ptr<SavedCopy> copy_;
};

// The outcome a kSavedCopyOutcome message carries, owned again by the one who takes it.
std::unique_ptr<CopyStatus> take_outcome(LPARAM payload);

// Takes the outcomes still queued on this thread for a window that is gone: their payloads are freed.
void drop_queued_outcomes();

}  // namespace zanfora::win32
