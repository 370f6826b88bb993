// A start-up failure that ends the program, said in a dialog of its own.
#pragma once

#include <string>

namespace zanfora::gtk {

// Runs an error dialog (title the product name, `text`, one OK button) until it is closed.
void show_fatal_dialog(const std::string& text);

}  // namespace zanfora::gtk
