// The page's questions (confirm, alert) as the program's own dialogs. Shown only from the window's
// own message, never inside a web view handler: a modal loop there would re-enter the web view.
#pragma once

#include <windows.h>

#include <string>

namespace zanfora::win32 {

enum class QuestionKind { Confirm, Alert };

// Shows the dialog for the page's `message` over `owner`; true when the user answered OK.
bool ask_user(HWND owner, QuestionKind kind, const std::string& message);

}  // namespace zanfora::win32
