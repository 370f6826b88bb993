// The Win32 + WebView2 backend: the main window with its web view.
#include "app.hpp"

#include "core/identity.hpp"
#include "win32/bridge.hpp"
#include "win32/profile.hpp"
#include "win32/runtime.hpp"
#include "win32/saved_copy.hpp"
#include "win32/text.hpp"
#include "win32/thread.hpp"
#include "win32/webview.hpp"
#include "win32/window.hpp"

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace zanfora::win32 {
namespace {

constexpr int kFatalExit = 101;

// The window's small icon from the packed 16x16 PNG; the large one is the executable's. Where the PNG
// is not taken, the class's small icon (the executable's own 16-pixel image) stays.
void set_small_icon(HWND window, std::span<const std::uint8_t> png) {
    HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(png.data()), static_cast<DWORD>(png.size()), TRUE,
                                          0x00030000, 16, 16, LR_DEFAULTCOLOR);
    if (icon) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

class Win32Backend final : public Backend {
public:
    ~Win32Backend() override {
        web_view_.reset();
        end_copy();
        if (com_ready_) CoUninitialize();
    }

    bool run_joined_thread(const char* name, std::size_t stack_bytes, std::function<void()> work) override {
        return win32::run_joined_thread(name, stack_bytes, std::move(work));
    }
    std::string host_interface_script(const std::string& key) const override {
        return win32::host_interface_script(key);
    }
    HostServices& services() override { return services_; }

    Failure init() override {
        // WebView2 lives in a single-threaded apartment on the UI thread.
        com_ready_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
        InitCommonControlsEx(&controls);
        auto loaded = load_loader();
        if (auto* failure = std::get_if<std::string>(&loaded)) return *failure;
        loader_ = std::get<Loader>(loaded);
        // Asked before any window exists: without a runtime there is nothing to show but the dialog.
        if (!runtime_version(loader_)) {
            show_missing_runtime_dialog();
            return std::string("could not find the WebView2 Runtime");
        }
        return std::nullopt;
    }

    std::variant<bool, std::string> claim_profile() override {
        profile_ = profile_folder();
        if (!profile_) return true;  // no known folder: the web view keeps its own default, unlocked
        if (auto failure = make_folder(*profile_)) return *failure;
        auto lock = take_profile_lock(*profile_);
        if (auto* failure = std::get_if<std::string>(&lock)) return *failure;
        if (std::holds_alternative<HeldElsewhere>(lock)) {
            if (!raise_running_window())
                std::fprintf(stderr, "%s is already running with the profile %s\n",
                             std::string(identity::product_name).c_str(), narrow(*profile_).c_str());
            return false;
        }
        lock_.emplace(std::move(std::get<ProfileLock>(lock)));
        // Only the run that holds the profile writes the copy.
        host_copy_ = std::make_unique<HostCopy>(narrow(*profile_));
        services_.keep_copy_in(&host_copy_->copy());
        return true;
    }

    Failure open_main_window(const AppContext& context, const Bridge& bridge) override {
        events_.resized = [this](RECT client) {
            if (web_view_) web_view_->resize(client);
        };
        events_.restart_web_view = [this] {
            if (web_view_) web_view_->restart();
        };
        events_.saved_copy_outcome = [this](const CopyStatus& status) {
            if (web_view_) web_view_->run_script(saved_copy_script(status));
        };
        events_.ask_question = [this] {
            if (web_view_) web_view_->ask_waiting_question();
        };
        events_.destroyed = [this] {
            if (web_view_) web_view_->close();
            // Closed or failed (101): the last record is on the disk before the process ends.
            end_copy();
            PostQuitMessage(exit_code_);
        };
        window_ = create_main_window(&events_);
        if (!window_) return "cannot create the window (error " + std::to_string(GetLastError()) + ")";
        services_.attach(window_);
        if (host_copy_) host_copy_->attach(window_);
        set_small_icon(window_, context.window_icon_png);

        WebViewSetup setup;
        setup.loader = loader_;
        setup.window = window_;
        setup.bridge = &bridge;
        setup.page_scripts = context.page_scripts;
        setup.user_data = profile_;
        setup.fatal = [this](const std::string& failure) { fail(failure); };
        web_view_ = std::make_unique<WebView>(std::move(setup));
        RECT client;
        GetClientRect(window_, &client);
        web_view_->resize(client);
        web_view_->start();
        return std::nullopt;
    }

    int run_event_loop() override {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // An outcome posted while the window was being destroyed reaches no window procedure.
            if (message.message == kSavedCopyOutcome && !IsWindow(message.hwnd)) {
                take_outcome(message.lParam);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        drop_queued_outcomes();
        return exit_code_;
    }

private:
    // Writes what is queued, then ends the copy's thread; the commands answer that none is kept.
    void end_copy() {
        services_.keep_copy_in(nullptr);
        host_copy_.reset();
    }

    // A creation step of the web view failed after the loop started: said once, then the window closes
    // (outside the failing handler) and the loop ends with 101.
    void fail(const std::string& failure) {
        if (exit_code_ == kFatalExit) return;
        std::fprintf(stderr, "error while running application: creating the window %s: %s\n",
                     std::string(identity::window_label).c_str(), failure.c_str());
        std::fflush(stderr);
        exit_code_ = kFatalExit;
        PostMessageW(window_, WM_CLOSE, 0, 0);
    }

    bool com_ready_ = false;
    Loader loader_;
    std::optional<std::wstring> profile_;
    std::optional<ProfileLock> lock_;
    WindowEvents events_;
    HWND window_ = nullptr;
    WindowServices services_;
    // Declared before the web view: it outlives the view even where end_copy() is not reached.
    std::unique_ptr<HostCopy> host_copy_;
    std::unique_ptr<WebView> web_view_;
    int exit_code_ = 0;
};

}  // namespace
}  // namespace zanfora::win32

namespace zanfora {
std::unique_ptr<Backend> make_backend() { return std::make_unique<win32::Win32Backend>(); }
}  // namespace zanfora
