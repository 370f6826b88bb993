/*
 * Loads the WebView2 loader from the program's own folder, asks it for the installed runtime's
 * version, and shows a dialog with a download link for when there is none. load_loader() has to
 * succeed first, because runtime_version() calls through the pointer it fills in without checking
 * it.
 */
#include "win32/runtime.hpp"

#include "win32/handles.hpp"
#include "win32/text.hpp"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

namespace zanfora::win32 {
namespace {

std::wstring executable_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A truncated path returns the full buffer size, so only a smaller length proves the path
        // is whole. The buffer grows from 260 to 520, then 1040, until it fits.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

template <typename Function>
Function symbol(HMODULE module, const char* name) {
    // The step through void* avoids GCC's warning about casting between unlike function types. A
    // missing export gives null, which load_loader() checks.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

struct DialogState {
    bool created = false;
};

// `data` is the DialogState pointer set in lpCallbackData. For a clicked link, lparam holds the
// address from its href. S_OK also lets a button click close the dialog.
HRESULT CALLBACK on_dialog(HWND, UINT notification, WPARAM, LPARAM lparam, LONG_PTR data) {
    if (notification == TDN_CREATED) reinterpret_cast<DialogState*>(data)->created = true;
    if (notification == TDN_HYPERLINK_CLICKED)
        ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(lparam), nullptr, nullptr, SW_SHOWNORMAL);
    return S_OK;
}

}  // namespace

std::variant<Loader, std::string> load_loader() {
    // The full path: the loader is never looked for along the search path.
    const std::wstring path = executable_folder() + L"\\WebView2Loader.dll";
    Loader loader;
    // This flag makes the search for the DLL's own dependencies start in its folder, and it needs
    // an absolute path.
    loader.module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!loader.module)
        return "cannot load " + narrow(path) + " (error " + std::to_string(GetLastError()) + ")";
    loader.create_environment = symbol<Loader::CreateEnvironment>(loader.module, "CreateCoreWebView2EnvironmentWithOptions");
    loader.available_version =
        symbol<Loader::AvailableVersion>(loader.module, "GetAvailableCoreWebView2BrowserVersionString");
    if (!loader.create_environment || !loader.available_version)
        return narrow(path) + " lacks the WebView2 loader's entry points";
    return loader;
}

std::optional<std::wstring> runtime_version(const Loader& loader) {
    TaskMem<wchar_t> version;
    // The null folder asks for the installed runtime rather than one at a given path. An empty
    // version counts as none.
    if (FAILED(loader.available_version(nullptr, version.out())) || !version.get() || !*version.get())
        return std::nullopt;
    return std::wstring(version.get());
}

void show_missing_runtime_dialog() {
    const std::wstring content =
        std::wstring(L"Could not find the WebView2 Runtime.\n\nIt must be installed to run this program: "
                     L"<a href=\"") +
        kRuntimeDownloadPage +
        L"\">download the WebView2 Runtime</a>.\n\nYou may have it installed on another user account, but it is "
        L"not available for this one.";
    DialogState state;
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    // Without TDF_ENABLE_HYPERLINKS the link markup would appear as plain text.
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = content.c_str();
    config.pfCallback = on_dialog;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(&state);
    // A dialog that returns at once without ever having been shown is shown again.
    for (int attempt = 0; attempt < 3 && !state.created; ++attempt) {
        int button = 0;
        // An outright failure ends the attempts; only a successful return with `created` still
        // false leads to another, up to three in all.
        if (FAILED(TaskDialogIndirect(&config, &button, nullptr, nullptr))) return;
    }
}

}  // namespace zanfora::win32
