/*
 * Creates the main window, turns its messages into the callbacks of a WindowEvents object, and
 * carries out what is asked of the window or the shell through WindowServices. The events pointer
 * travels through CreateWindowExW into the window's user data, where window_proc reads it for each
 * message, so the object must outlive the window. Sizes are logical, at 96 DPI: outer_size scales
 * them up on the way in and window_inner_size scales them back on the way out.
 */
#include "win32/window.hpp"

#include "core/identity.hpp"
#include "win32/saved_copy.hpp"
#include "win32/text.hpp"

#include <shellapi.h>

namespace zanfora::win32 {
namespace {

constexpr int kIconId = 32512;

// GetDpiForWindow gives 0 for an invalid window; the fallback keeps window_inner_size from
// dividing by it.
UINT dpi_of(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// The outer size whose client area is the logical size at `dpi`.
SIZE outer_size(UINT dpi, DWORD style, DWORD ex_style) {
    // At 144 DPI a logical 800 becomes 800 * 144 / 96 = 1200 pixels.
    RECT rect{0, 0, MulDiv(identity::window_width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
              MulDiv(identity::window_height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
    // The frame grows the rectangle outwards, so left and top turn negative and only the
    // differences give the size.
    AdjustWindowRectExForDpi(&rect, style, FALSE, ex_style, dpi);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Null for messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO; hence the test in the
    // cases below.
    auto* events = reinterpret_cast<WindowEvents*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            // DefWindowProcW must still see this message: returning 0 here would make
            // CreateWindowExW fail.
            break;
        }
        // Also sent while create_main_window is still running, so the callback may come before the
        // caller has the window's handle.
        case WM_SIZE:
            if (events && events->resized) {
                RECT client;
                GetClientRect(window, &client);
                events->resized(client);
            }
            return 0;
        case WM_DPICHANGED: {
            // The monitor changed: keep the logical size at the new scale where the system suggests.
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case kRestartWebView:
            if (events && events->restart_web_view) events->restart_web_view();
            return 0;
        case kSavedCopyOutcome: {
            // Owned before the callback is looked for, so the payload is freed even when nobody
            // listens.
            const auto status = take_outcome(lparam);
            if (events && events->saved_copy_outcome) events->saved_copy_outcome(*status);
            return 0;
        }
        case kAskQuestion:
            if (events && events->ask_question) events->ask_question();
            return 0;
        // WM_CLOSE has no case: DefWindowProcW destroys the window for it, which leads here.
        case WM_DESTROY:
            if (events && events->destroyed) events->destroyed();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

HWND create_main_window(WindowEvents* events) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = window_proc;
    type.hInstance = instance;
    type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconId));
    type.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // Win32 wants the colour index plus one, so that index 0 is not taken for a null brush.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    type.lpszClassName = kWindowClass;
    // A class that is already registered will do, so a repeated call still gets its window.
    if (!RegisterClassExW(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;

    constexpr DWORD style = WS_OVERLAPPEDWINDOW;
    const std::wstring title = wide(identity::window_title);
    // Created at the system's place first, then sized for the DPI of the monitor it landed on.
    HWND window = CreateWindowExW(0, kWindowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, events);
    if (!window) return nullptr;
    const SIZE size = outer_size(dpi_of(window), style, 0);
    // SWP_NOMOVE ignores the zero position. The window is not shown yet, so the change of size is
    // not seen.
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return window;
}

// Matches the class whatever the title, so it has to run before this process makes its own window.
// True means one was found, even if Windows refuses to bring it forward.
bool raise_running_window() {
    HWND window = FindWindowW(kWindowClass, nullptr);
    if (!window) return false;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return true;
}

std::string WindowServices::window_title() {
    if (!window_) return std::string(identity::window_title);
    // One more for the terminator, which GetWindowTextW writes but does not count: a title of 7
    // characters needs 8, then is cut back to 7.
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(window_, title.data(), static_cast<int>(title.size()))));
    return narrow(title);
}

InnerSize WindowServices::window_inner_size() {
    if (!window_) return {identity::window_width, identity::window_height};
    RECT client;
    GetClientRect(window_, &client);
    const int dpi = static_cast<int>(dpi_of(window_));
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    return {MulDiv(client.right, USER_DEFAULT_SCREEN_DPI, dpi), MulDiv(client.bottom, USER_DEFAULT_SCREEN_DPI, dpi)};
}

bool WindowServices::window_is_maximized() { return window_ && IsZoomed(window_); }

void WindowServices::window_toggle_maximize() {
    if (window_) ShowWindow(window_, IsZoomed(window_) ? SW_RESTORE : SW_MAXIMIZE);
}

void WindowServices::window_close() {
    // Posted, so the caller's work finishes before the window starts to go.
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
}

Failure open_with_system(const std::string& url) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns no real handle: above 32 is success, anything else an error code, such
    // as 2 for a file not found.
    if (result <= 32) return "cannot open " + url + " (error " + std::to_string(result) + ")";
    return std::nullopt;
}

Failure WindowServices::open_url(const std::string& url) { return open_with_system(url); }

Failure WindowServices::reveal_item(const std::string& path) {
    // Explorer opens some other folder for a path that is not there: said instead, as on Linux.
    if (GetFileAttributesW(wide(path).c_str()) == INVALID_FILE_ATTRIBUTES) return "no such file: " + path;
    // The quotes keep a path with spaces or commas in one piece.
    const std::wstring select = L"/select,\"" + wide(path) + L"\"";
    // Named with its folder: a bare name is looked for beside the program first.
    std::wstring explorer(MAX_PATH, L'\0');
    // Cut to the length written; otherwise the file name would land behind the buffer's null
    // characters and be lost.
    explorer.resize(GetWindowsDirectoryW(explorer.data(), MAX_PATH));
    explorer += L"\\explorer.exe";
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", explorer.c_str(), select.c_str(), nullptr, SW_SHOWNORMAL));
    if (result <= 32) return "cannot reveal " + path + " (error " + std::to_string(result) + ")";
    return std::nullopt;
}

}  // namespace zanfora::win32
