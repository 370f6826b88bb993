// The window's WebView2: created from the loader with the profile folder, the
// packed files served under the app origin, the bridge, the opener and
// navigation policy, downloads, the program's own questions and the reload of
// a page whose process failed.
#pragma once

#include "core/bridge/bridge.hpp"
#include "core/platform/recovery.hpp"
#include "win32/callback.hpp"
#include "win32/handles.hpp"
#include "win32/question.hpp"
#include "win32/runtime.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zanfora::win32 {

struct WebViewSetup {
    Loader loader;
    HWND window = nullptr;
    const Bridge* bridge = nullptr;
    std::vector<std::string> page_scripts;     // at document start, in order
    std::optional<std::wstring> user_data;     // the profile folder; the web view's default without one
    std::function<void(const std::string&)> fatal;  // a creation step failed: the run ends with 101
};

class WebView {
public:
    explicit WebView(WebViewSetup setup);
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;
    ~WebView();

    // Asks for the environment; the rest follows in its completion handlers.
    void start();
    void resize(RECT client);
    // Removes every handler and closes the controller: no reference is left behind.
    void close();
    // A new web view after the browser process failed (kRestartWebView reached the window).
    void restart();
    // Runs `script` in the page, when there is one; nothing waits for its result.
    void run_script(const std::string& script);
    // The page's oldest waiting question asked and answered (kAskQuestion reached the window).
    void ask_waiting_question();

private:
    void on_environment(ICoreWebView2Environment* environment);
    void on_controller(ICoreWebView2Controller* controller);
    void configure();
    void serve(ICoreWebView2WebResourceRequestedEventArgs* args);
    void answer(ICoreWebView2WebMessageReceivedEventArgs* args);
    void navigation(ICoreWebView2NavigationStartingEventArgs* args, bool frame);
    void top_navigation(ICoreWebView2NavigationStartingEventArgs* args);
    void frame_navigation(ICoreWebView2NavigationStartingEventArgs* args);
    void new_window(ICoreWebView2NewWindowRequestedEventArgs* args);
    void download(ICoreWebView2DownloadStartingEventArgs* args);
    void question(ICoreWebView2ScriptDialogOpeningEventArgs* args);
    void process_failed(ICoreWebView2ProcessFailedEventArgs* args);
    void context_menu(ICoreWebView2ContextMenuRequestedEventArgs* args);
    // Every question still waiting answered Cancel: the page's script goes on.
    void release_questions();

    // Registers `react` for one event of `view` through a handler of our own; close() undoes every
    // registration, in the order they were made.
    template <typename View, typename Handler, typename Args>
    void subscribe(const Com<View>& view, HRESULT (STDMETHODCALLTYPE View::*add)(Handler*, EventRegistrationToken*),
                   HRESULT (STDMETHODCALLTYPE View::*remove)(EventRegistrationToken), const IID& iid,
                   void (WebView::*react)(Args*)) {
        auto handler = Callback<Handler, ICoreWebView2*, Args*>::make(iid, [this, react](ICoreWebView2*, Args* args) {
            (this->*react)(args);
            return S_OK;
        });
        EventRegistrationToken token{};
        if (FAILED((view.get()->*add)(handler.get(), &token))) return;
        unsubscribe_.push_back([view, remove, token] { (view.get()->*remove)(token); });
    }

    WebViewSetup setup_;
    Com<ICoreWebView2Environment> environment_;
    Com<ICoreWebView2Controller> controller_;
    Com<ICoreWebView2> view_;
    std::vector<std::function<void()>> unsubscribe_;
    std::optional<RECT> bounds_;
    ReloadBudget reloads_;  // shared by the page's process and the browser's: one budget for both

    // A question of the page, its script held by the deferral until the answer.
    struct WaitingQuestion {
        Com<ICoreWebView2ScriptDialogOpeningEventArgs> args;
        Com<ICoreWebView2Deferral> deferral;
        QuestionKind kind;
        std::string message;
    };
    std::deque<WaitingQuestion> questions_;
    bool asking_ = false;  // a dialog is up: its modal loop may deliver kAskQuestion again
};

}  // namespace zanfora::win32
