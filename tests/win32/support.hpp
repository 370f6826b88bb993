// Helpers of the Windows tests: child processes, windows of other processes.
#pragma once

#include "win32/handles.hpp"

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zanfora::test {

// A program started with its standard error in a pipe read until it ends.
struct Child {
    win32::Handle process;
    win32::Handle error_read;
    DWORD id = 0;

    // Waits for the end; nothing when it takes longer than `limit`.
    std::optional<DWORD> wait(std::chrono::milliseconds limit) const;
    // Everything written to standard error (call after the end; never waits).
    std::string error_text() const;
};

// Starts `command_line` (the program first) in `folder` (or the current one).
std::optional<Child> start(const std::wstring& command_line, const std::wstring& folder = L"");

// The first top-level window of process `id` titled `title` (or with class `type`),
// looked for until `limit` has passed.
HWND find_window(DWORD id, const wchar_t* title, const wchar_t* type, std::chrono::milliseconds limit);

struct Control {
    std::wstring type;
    std::wstring text;
    HWND window;
};
// The child windows of `window`, depth first.
std::vector<Control> controls_of(HWND window);

// This test program's own path, and the build folder of the Windows build.
std::wstring this_program();
std::wstring build_folder();

// The copy of the program beside the runtime double (tests/win32/double/, the double as its
// WebView2Loader.dll).
std::wstring double_folder();

// One run of that copy, its scenario set in this process's environment beforehand: its exit code and
// standard error. A run that has not ended after two minutes is ended and counts as a failure.
struct DoubleRun {
    DWORD code = 0;
    std::string error;
};
DoubleRun run_with_double();

}  // namespace zanfora::test
