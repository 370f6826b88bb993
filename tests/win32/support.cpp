/*
 * Runs programs with their standard error caught in a pipe, and finds windows and controls of
 * other processes. A run goes through start, then Child::wait, then Child::error_text, which takes
 * what already lies in the pipe. run_with_double joins these steps for the copy of the program
 * beside the double and turns a failed start or a timeout into a test failure. The window helpers
 * pass a pointer to a local variable through LPARAM, which works because the enumeration calls its
 * callback before it returns.
 */
#include "support.hpp"

#include "win32/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace zanfora::test {

// A wait that fails gives nothing, just as a timeout does. The exit code stays readable after the
// end because the process handle is still held.
std::optional<DWORD> Child::wait(std::chrono::milliseconds limit) const {
    if (WaitForSingleObject(process.get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return code;
}

std::string Child::error_text() const {
    // Only what is there: a process the program started (the system's browser) may hold the pipe open.
    std::string text;
    char buffer[4096];
    DWORD waiting = 0, got = 0;
    // ReadFile on an empty pipe would block while a process holds the write end, so the loop asks
    // first and takes no more than is waiting: 5000 bytes come as 4096 and then 904.
    while (PeekNamedPipe(error_read.get(), nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
           ReadFile(error_read.get(), buffer, std::min<DWORD>(waiting, sizeof buffer), &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

std::optional<Child> start(const std::wstring& command_line, const std::wstring& folder) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return std::nullopt;
    // Both ends were made inheritable; the child is to get the write end alone.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    win32::Handle write_end(write);
    Child child;
    child.error_read.reset(read);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Nothing of the test's own output is handed on: a child left behind would hold it open.
    startup.hStdInput = nullptr;
    startup.hStdOutput = nullptr;
    startup.hStdError = write;
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::wstring line = command_line;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started))
        return std::nullopt;
    CloseHandle(started.hThread);
    child.process.reset(started.hProcess);
    child.id = started.dwProcessId;
    return child;
}

namespace {
struct Search {
    DWORD id;
    const wchar_t* title;
    const wchar_t* type;
    HWND found = nullptr;
};

// TRUE goes on to the next window, FALSE stops at the first match. A null title or type is not
// compared; when both are given, both must match.
BOOL CALLBACK visit_top(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->id) return TRUE;
    wchar_t text[256] = {};
    if (search->title) {
        GetWindowTextW(window, text, 256);
        if (std::wstring(text) != search->title) return TRUE;
    }
    if (search->type) {
        GetClassNameW(window, text, 256);
        if (std::wstring(text) != search->type) return TRUE;
    }
    search->found = window;
    return FALSE;
}

BOOL CALLBACK visit_child(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<std::vector<Control>*>(data);
    wchar_t type[256] = {};
    GetClassNameW(window, type, 256);
    // One more for the terminating null; the resize then cuts the text to what was really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    found->push_back({type, text, window});
    return TRUE;
}
}  // namespace

// The windows are looked through at least once, even with a limit of zero.
HWND find_window(DWORD id, const wchar_t* title, const wchar_t* type, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Search search{id, title, type};
        EnumWindows(visit_top, reinterpret_cast<LPARAM>(&search));
        if (search.found || std::chrono::steady_clock::now() > until) return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<Control> controls_of(HWND window) {
    std::vector<Control> found;
    EnumChildWindows(window, visit_child, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring this_program() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::wstring build_folder() { return win32::wide(ZANFORA_WIN_BUILD_DIR); }

std::wstring double_folder() { return build_folder() + L"\\tests\\win32\\double"; }

DoubleRun run_with_double() {
    using namespace std::chrono_literals;
    DoubleRun run;
    auto child = start(L"\"" + double_folder() + L"\\zanfora.exe\"", double_folder());
    if (!child) {
        ADD_FAILURE() << "cannot start the program";
        return run;
    }
    const auto code = child->wait(120s);
    if (!code) {
        TerminateProcess(child->process.get(), 1);
        ADD_FAILURE() << "the program did not end";
    }
    // A run that was ended also gives 0 here; the failure added above tells the two apart.
    run.code = code.value_or(0);
    run.error = child->error_text();
    return run;
}

}  // namespace zanfora::test
