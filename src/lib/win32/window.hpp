// The main window: 1280 x 800 logical pixels of client area at the DPI of the
// monitor it opens on, the system's default place, shown and focused at once.
#pragma once

#include "core/bridge/host_services.hpp"
#include "core/platform/saved_copy.hpp"

#include <windows.h>

#include <functional>
#include <string>

namespace zanfora::win32 {

// The window class; a second run finds the first run's window by it.
inline constexpr wchar_t kWindowClass[] = L"com.pelluvia.zanfora.main";

// Posted to the window to make the web view anew outside any of its handlers.
inline constexpr UINT kRestartWebView = WM_APP + 1;
// Posted by the host copy's writing thread with an outcome (win32/saved_copy.hpp owns the payload).
inline constexpr UINT kSavedCopyOutcome = WM_APP + 2;
// Posted to the window to show the page's waiting question once the web view's handler has returned.
inline constexpr UINT kAskQuestion = WM_APP + 3;

struct WindowEvents {
    std::function<void(RECT client)> resized;  // physical pixels
    std::function<void()> restart_web_view;
    std::function<void(const CopyStatus&)> saved_copy_outcome;
    std::function<void()> ask_question;
    std::function<void()> destroyed;
};

// Registers the class and creates the window; null when it cannot be made.
HWND create_main_window(WindowEvents* events);

// The window of another run of this profile brought to the front; false when none is found.
bool raise_running_window();

// What the commands ask of the window.
class WindowServices final : public HostServices {
public:
    void attach(HWND window) { window_ = window; }
    // The host's copy of the saved record, while there is one.
    void keep_copy_in(SavedCopy* copy) noexcept { saved_copy_ = copy; }

    std::string window_title() override;
    InnerSize window_inner_size() override;
    bool window_is_maximized() override;
    void window_toggle_maximize() override;
    void window_close() override;
    Failure open_url(const std::string& url) override;
    Failure reveal_item(const std::string& path) override;
    SavedCopy* saved_copy() override { return saved_copy_; }

private:
    HWND window_ = nullptr;
    SavedCopy* saved_copy_ = nullptr;
};

// Hands a URL the policy allowed to the system's handler (browser, mail program).
Failure open_with_system(const std::string& url);

}  // namespace zanfora::win32
