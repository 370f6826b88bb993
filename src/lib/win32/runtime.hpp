// The WebView2 runtime, reached through the loader DLL beside the executable
// (loaded explicitly: mingw cannot link Microsoft's static loader).
#pragma once

#include <windows.h>
#include <WebView2.h>

#include <optional>
#include <string>
#include <variant>

namespace zanfora::win32 {

struct Loader {
    using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
    using AvailableVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);

    HMODULE module = nullptr;  // kept for the life of the process
    CreateEnvironment create_environment = nullptr;
    AvailableVersion available_version = nullptr;
};

// WebView2Loader.dll of the executable's folder, or why it cannot be used.
std::variant<Loader, std::string> load_loader();

// The installed runtime's version; nothing when no runtime is installed for
// this user (Edge the browser is no runtime).
std::optional<std::wstring> runtime_version(const Loader& loader);

// The task dialog that tells the user the runtime is missing and where to get
// it; returns once the user has closed it.
void show_missing_runtime_dialog();

// Where the dialog's link leads.
inline constexpr wchar_t kRuntimeDownloadPage[] = L"https://developer.microsoft.com/microsoft-edge/webview2/";

}  // namespace zanfora::win32
