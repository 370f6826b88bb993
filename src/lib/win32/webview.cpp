#include "win32/webview.hpp"

#include "core/assets/serve.hpp"
#include "core/identity.hpp"
#include "core/platform/context_menu.hpp"
#include "core/platform/downloads.hpp"
#include "core/platform/navigation.hpp"
#include "win32/bridge.hpp"
#include "win32/callback.hpp"
#include "win32/text.hpp"
#include "win32/window.hpp"

#include <knownfolders.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace zanfora::win32 {
namespace {

using EnvironmentCreated =
    Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>;
using ControllerCreated =
    Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>;
// The same budget as the GTK backend's: at most 3 reloads a minute.
constexpr int kReloads = 3;
constexpr auto kReloadWindow = std::chrono::minutes(1);

std::string hresult_text(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

std::string taken_string(TaskMem<wchar_t>& text) { return text.get() ? narrow(text.get()) : std::string(); }

std::wstring response_headers(const Response& response) {
    std::wstring headers;
    for (const auto& [name, value] : response.headers) headers += wide(name) + L": " + wide(value) + L"\r\n";
    return headers;
}

// The engine's names of the editing entries of its menu, the same set the GTK menu keeps; spelling
// suggestions all carry the name "spellCheck". Undo and redo stay out: the editor keeps its own history.
constexpr std::array<std::wstring_view, 8> kEditingEntries{L"cut",    L"copy",  L"paste",     L"pasteAndMatchStyle",
                                                          L"delete", L"selectAll", L"emoji", L"spellCheck"};

MenuEntry menu_entry(ICoreWebView2ContextMenuItem* item) {
    COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind{};
    TaskMem<wchar_t> name;
    if (FAILED(item->get_Kind(&kind))) return MenuEntry::Other;
    if (kind == COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR) return MenuEntry::Separator;
    if (FAILED(item->get_Name(name.out())) || !name.get()) return MenuEntry::Other;
    const std::wstring_view named(name.get());
    return std::find(kEditingEntries.begin(), kEditingEntries.end(), named) != kEditingEntries.end()
               ? MenuEntry::Editing
               : MenuEntry::Other;
}

// Takes every entry out of `items` that kept_menu_entries() does not keep; the last first, so the
// indices of those before stay valid.
void keep_editing_items(ICoreWebView2ContextMenuItemCollection* items) {
    UINT32 count = 0;
    if (FAILED(items->get_Count(&count))) return;
    std::vector<MenuEntry> entries;
    for (UINT32 i = 0; i < count; ++i) {
        Com<ICoreWebView2ContextMenuItem> item;
        entries.push_back(SUCCEEDED(items->GetValueAtIndex(i, item.out())) && item ? menu_entry(item.get())
                                                                                  : MenuEntry::Other);
    }
    const std::vector<bool> kept = kept_menu_entries(entries);
    for (UINT32 i = count; i-- > 0;)
        if (!kept[i]) items->RemoveValueAtIndex(i);
}

std::optional<std::wstring> downloads_folder() {
    TaskMem<wchar_t> folder;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_DEFAULT, nullptr, folder.out())) || !folder.get())
        return std::nullopt;
    return std::wstring(folder.get());
}

}  // namespace

WebView::WebView(WebViewSetup setup) : setup_(std::move(setup)), reloads_(kReloads, kReloadWindow) {}

WebView::~WebView() { close(); }

void WebView::start() {
    auto created = EnvironmentCreated::make(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        [this](HRESULT result, ICoreWebView2Environment* environment) {
            if (FAILED(result) || !environment) {
                setup_.fatal("cannot create the WebView2 environment (" + hresult_text(result) + ")");
                return S_OK;
            }
            on_environment(environment);
            return S_OK;
        });
    // No environment options: the runtime's defaults (mingw cannot build the SDK's options class).
    const HRESULT started = setup_.loader.create_environment(
        nullptr, setup_.user_data ? setup_.user_data->c_str() : nullptr, nullptr, created.get());
    if (FAILED(started)) setup_.fatal("cannot create the WebView2 environment (" + hresult_text(started) + ")");
}

void WebView::on_environment(ICoreWebView2Environment* environment) {
    environment_ = Com<ICoreWebView2Environment>::borrow(environment);
    auto created = ControllerCreated::make(IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                           [this](HRESULT result, ICoreWebView2Controller* controller) {
                                               if (FAILED(result) || !controller) {
                                                   setup_.fatal("cannot create the web view (" +
                                                                hresult_text(result) + ")");
                                                   return S_OK;
                                               }
                                               on_controller(controller);
                                               return S_OK;
                                           });
    const HRESULT asked = environment_->CreateCoreWebView2Controller(setup_.window, created.get());
    if (FAILED(asked)) setup_.fatal("cannot create the web view (" + hresult_text(asked) + ")");
}

void WebView::on_controller(ICoreWebView2Controller* controller) {
    controller_ = Com<ICoreWebView2Controller>::borrow(controller);
    if (FAILED(controller_->get_CoreWebView2(view_.out())) || !view_) {
        setup_.fatal("the web view has no content");
        return;
    }
    configure();
    if (bounds_) controller_->put_Bounds(*bounds_);
    controller_->put_IsVisible(TRUE);
    const HRESULT navigated = view_->Navigate(wide(identity::start_url).c_str());
    if (FAILED(navigated)) setup_.fatal("cannot open the start page (" + hresult_text(navigated) + ")");
}

void WebView::configure() {
    Com<ICoreWebView2Settings> settings;
    if (SUCCEEDED(view_->get_Settings(settings.out())) && settings) {
        settings->put_AreDefaultScriptDialogsEnabled(FALSE);  // questions are the program's own
        settings->put_IsZoomControlEnabled(FALSE);
        // No inspector (its key, its menu entry): the page is the program, not a site to debug.
        settings->put_AreDevToolsEnabled(FALSE);
        // The address bubble a browser shows over a hovered link would point into the program itself.
        settings->put_IsStatusBarEnabled(FALSE);
        // The bridge is messages only; no host object is ever handed to the page.
        settings->put_AreHostObjectsAllowed(FALSE);
        // Reload, back and forward, find, print: no browser keys in an editor.
        if (auto keys = settings.query<ICoreWebView2Settings3>(IID_ICoreWebView2Settings3))
            keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
        // The editor's fields are no forms: nothing typed into them is offered back or kept as a password.
        if (auto forms = settings.query<ICoreWebView2Settings4>(IID_ICoreWebView2Settings4)) {
            forms->put_IsGeneralAutofillEnabled(FALSE);
            forms->put_IsPasswordAutosaveEnabled(FALSE);
        }
        // Pinching would scale the whole page, as the zoom keys would; the canvas zooms itself.
        if (auto pinch = settings.query<ICoreWebView2Settings5>(IID_ICoreWebView2Settings5))
            pinch->put_IsPinchZoomEnabled(FALSE);
        // One page and no history: a swipe has nowhere to go back to but away from the project.
        if (auto swipe = settings.query<ICoreWebView2Settings6>(IID_ICoreWebView2Settings6))
            swipe->put_IsSwipeNavigationEnabled(FALSE);
    }
    for (const std::string& script : setup_.page_scripts)
        view_->AddScriptToExecuteOnDocumentCreated(wide(script).c_str(), nullptr);

    const std::wstring filter = wide(identity::origin) + L"/*";
    view_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);

    subscribe(view_, &ICoreWebView2::add_WebResourceRequested, &ICoreWebView2::remove_WebResourceRequested,
              IID_ICoreWebView2WebResourceRequestedEventHandler, &WebView::serve);
    subscribe(view_, &ICoreWebView2::add_WebMessageReceived, &ICoreWebView2::remove_WebMessageReceived,
              IID_ICoreWebView2WebMessageReceivedEventHandler, &WebView::answer);
    subscribe(view_, &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
              IID_ICoreWebView2NavigationStartingEventHandler, &WebView::top_navigation);
    subscribe(view_, &ICoreWebView2::add_FrameNavigationStarting, &ICoreWebView2::remove_FrameNavigationStarting,
              IID_ICoreWebView2NavigationStartingEventHandler, &WebView::frame_navigation);
    subscribe(view_, &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
              IID_ICoreWebView2NewWindowRequestedEventHandler, &WebView::new_window);
    subscribe(view_, &ICoreWebView2::add_ScriptDialogOpening, &ICoreWebView2::remove_ScriptDialogOpening,
              IID_ICoreWebView2ScriptDialogOpeningEventHandler, &WebView::question);
    subscribe(view_, &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
              IID_ICoreWebView2ProcessFailedEventHandler, &WebView::process_failed);
    if (auto view4 = view_.query<ICoreWebView2_4>(IID_ICoreWebView2_4))
        subscribe(view4, &ICoreWebView2_4::add_DownloadStarting, &ICoreWebView2_4::remove_DownloadStarting,
                  IID_ICoreWebView2DownloadStartingEventHandler, &WebView::download);
    if (auto view11 = view_.query<ICoreWebView2_11>(IID_ICoreWebView2_11))
        subscribe(view11, &ICoreWebView2_11::add_ContextMenuRequested, &ICoreWebView2_11::remove_ContextMenuRequested,
                  IID_ICoreWebView2ContextMenuRequestedEventHandler, &WebView::context_menu);
}

void WebView::top_navigation(ICoreWebView2NavigationStartingEventArgs* args) { navigation(args, false); }
void WebView::frame_navigation(ICoreWebView2NavigationStartingEventArgs* args) { navigation(args, true); }

void WebView::resize(RECT client) {
    bounds_ = client;
    if (controller_) controller_->put_Bounds(client);
}

void WebView::close() {
    release_questions();
    for (auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
    if (controller_) controller_->Close();
    view_ = nullptr;
    controller_ = nullptr;
    environment_ = nullptr;
}

void WebView::serve(ICoreWebView2WebResourceRequestedEventArgs* args) {
    Com<ICoreWebView2WebResourceRequest> request;
    TaskMem<wchar_t> uri;
    if (FAILED(args->get_Request(request.out())) || !request || FAILED(request->get_Uri(uri.out()))) return;
    const Response response = zanfora::serve(taken_string(uri));
    Com<IStream> body = Com<IStream>::adopt(SHCreateMemStream(
        reinterpret_cast<const BYTE*>(response.body.data()), static_cast<UINT>(response.body.size())));
    const wchar_t* reason = response.status == 200 ? L"OK" : L"Not Found";
    Com<ICoreWebView2WebResourceResponse> answer;
    if (SUCCEEDED(environment_->CreateWebResourceResponse(body.get(), response.status, reason,
                                                          response_headers(response).c_str(), answer.out())))
        args->put_Response(answer.get());
}

void WebView::answer(ICoreWebView2WebMessageReceivedEventArgs* args) {
    TaskMem<wchar_t> source, message;
    if (FAILED(args->get_Source(source.out())) || FAILED(args->get_WebMessageAsJson(message.out()))) return;
    const auto posted = read_posted_call(taken_string(message), taken_string(source), identity::window_label);
    if (!posted) return;
    const Reply reply = setup_.bridge->dispatch(posted->call);
    view_->PostWebMessageAsJson(wide(answer_message(posted->id, reply)).c_str());
}

void WebView::navigation(ICoreWebView2NavigationStartingEventArgs* args, bool frame) {
    TaskMem<wchar_t> uri;
    BOOL gesture = FALSE;
    if (FAILED(args->get_Uri(uri.out()))) return;
    args->get_IsUserInitiated(&gesture);
    const std::string target = taken_string(uri);
    const Navigation decision =
        navigation_policy(target, frame ? NavigationKind::FrameDocument : NavigationKind::Navigation, gesture);
    if (decision == Navigation::Allow) return;
    args->put_Cancel(TRUE);
    if (decision == Navigation::External) open_with_system(target);
}

void WebView::new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
    TaskMem<wchar_t> uri;
    BOOL gesture = FALSE;
    args->put_Handled(TRUE);  // never a second window
    if (FAILED(args->get_Uri(uri.out()))) return;
    args->get_IsUserInitiated(&gesture);
    const std::string target = taken_string(uri);
    if (navigation_policy(target, NavigationKind::NewWindow, gesture) == Navigation::External)
        open_with_system(target);
}

void WebView::download(ICoreWebView2DownloadStartingEventArgs* args) {
    TaskMem<wchar_t> suggested;
    const auto folder = downloads_folder();
    if (!folder || FAILED(args->get_ResultFilePath(suggested.out())) || !suggested.get()) return;
    // Only the name is the page's; the folder is the user's Downloads, the name never an existing file's.
    const std::string name = narrow(PathFindFileNameW(suggested.get()));
    std::string path = unique_download_path(narrow(*folder), name, [](const std::string& candidate) {
        std::wstring native = wide(candidate);
        std::replace(native.begin(), native.end(), L'/', L'\\');
        return GetFileAttributesW(native.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    std::wstring native = wide(path);
    std::replace(native.begin(), native.end(), L'/', L'\\');
    args->put_ResultFilePath(native.c_str());
}

void WebView::question(ICoreWebView2ScriptDialogOpeningEventArgs* args) {
    COREWEBVIEW2_SCRIPT_DIALOG_KIND kind{};
    TaskMem<wchar_t> text;
    if (FAILED(args->get_Kind(&kind)) || FAILED(args->get_Message(text.out()))) return;
    // A prompt or a leave-page question is left unanswered: the page asks neither.
    if (kind != COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM && kind != COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT) return;
    WaitingQuestion waiting{Com<ICoreWebView2ScriptDialogOpeningEventArgs>::borrow(args), {},
                            kind == COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM ? QuestionKind::Confirm
                                                                            : QuestionKind::Alert,
                            taken_string(text)};
    // The dialog's modal loop must not run inside this handler (WebView2 does not support re-entering
    // it): the deferral holds the page's script while the handler returns, the window shows the dialog.
    if (FAILED(args->GetDeferral(waiting.deferral.out())) || !waiting.deferral) return;
    questions_.push_back(std::move(waiting));
    PostMessageW(setup_.window, kAskQuestion, 0, 0);
}

void WebView::ask_waiting_question() {
    if (asking_ || questions_.empty()) return;
    WaitingQuestion waiting = std::move(questions_.front());
    questions_.pop_front();
    asking_ = true;
    const bool accepted = ask_user(setup_.window, waiting.kind, waiting.message);
    asking_ = false;
    if (accepted && waiting.kind == QuestionKind::Confirm) waiting.args->Accept();
    waiting.deferral->Complete();
    if (!questions_.empty()) PostMessageW(setup_.window, kAskQuestion, 0, 0);
}

void WebView::release_questions() {
    for (WaitingQuestion& waiting : questions_) waiting.deferral->Complete();
    questions_.clear();
}

void WebView::process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
    if (FAILED(args->get_ProcessFailedKind(&kind))) return;
    const bool page_gone = kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED ||
                           kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE;
    const bool view_gone = kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
    if (!page_gone && !view_gone) return;  // helper processes come back by themselves
    if (!reloads_.take(ReloadBudget::Clock::now())) {
        std::fprintf(stderr, page_gone ? "the web view's page process keeps failing; the page is not loaded again\n"
                                       : "the web view's browser process keeps failing; it is not made again\n");
        std::fflush(stderr);
        return;
    }
    if (page_gone) {
        view_->Navigate(wide(identity::start_url).c_str());
        return;
    }
    // The browser process took the whole web view with it: a new one, with the same profile, made
    // once this handler has returned (closing the view inside its own handler would free it).
    PostMessageW(setup_.window, kRestartWebView, 0, 0);
}

void WebView::run_script(const std::string& script) {
    if (view_) view_->ExecuteScript(wide(script).c_str(), nullptr);
}

void WebView::context_menu(ICoreWebView2ContextMenuRequestedEventArgs* args) {
    Com<ICoreWebView2ContextMenuTarget> target;
    BOOL editable = FALSE;
    if (SUCCEEDED(args->get_ContextMenuTarget(target.out())) && target) target->get_IsEditable(&editable);
    Com<ICoreWebView2ContextMenuItemCollection> items;
    // Outside a text field there is nothing to edit: no menu at all, as on Linux.
    if (!editable || FAILED(args->get_MenuItems(items.out())) || !items) {
        args->put_Handled(TRUE);
        return;
    }
    keep_editing_items(items.get());
    UINT32 left = 0;
    if (FAILED(items->get_Count(&left)) || left == 0) args->put_Handled(TRUE);
}

void WebView::restart() {
    close();
    start();
}

}  // namespace zanfora::win32
