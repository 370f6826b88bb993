// How the host shows a page's question (`confirm`) as the program's own dialog.
#pragma once

#include <string>
#include <string_view>

namespace zanfora {

enum class DialogButton { Cancel, Ok };

struct ConfirmDialog {
    std::string title;            // the product name: never the page's address
    std::string message;          // the page's question, word for word
    DialogButton default_button;  // what Enter answers
};

// The dialog for `question`. A question whose OK erases what no undo brings back defaults to
// Cancel, so that a stray Enter keeps the user's work; every other question defaults to OK.
ConfirmDialog confirm_dialog(std::string_view question);

// Whether OK on `question` erases what no undo brings back.
bool erases_for_good(std::string_view question);

}  // namespace zanfora
