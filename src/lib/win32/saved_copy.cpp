#include "win32/saved_copy.hpp"

#include "win32/window.hpp"

#include <cstdio>

namespace zanfora::win32 {

HostCopy::HostCopy(std::string dir) {
    copy_ = std::make_unique<FileSavedCopy>(std::move(dir), [this](const CopyStatus& status) {
        if (status.failure) std::fprintf(stderr, "zanfora: the saved project cannot be kept: %s\n", status.failure->c_str());
        // The page lives on the UI thread; the writing thread only hands the outcome over. The
        // message owns its payload once posted; a window already gone takes nothing.
        auto told = std::make_unique<CopyStatus>(status);
        const HWND window = window_.load();
        if (window && PostMessageW(window, kSavedCopyOutcome, 0, reinterpret_cast<LPARAM>(told.get())))
            told.release();
    });
}

HostCopy::~HostCopy() {
    copy_.reset();  // the last writes finish before anything else goes
    window_.store(nullptr);
}

std::unique_ptr<CopyStatus> take_outcome(LPARAM payload) {
    return std::unique_ptr<CopyStatus>(reinterpret_cast<CopyStatus*>(payload));
}

void drop_queued_outcomes() {
    MSG message;
    while (PeekMessageW(&message, nullptr, kSavedCopyOutcome, kSavedCopyOutcome, PM_REMOVE))
        take_outcome(message.lParam);
}

}  // namespace zanfora::win32
