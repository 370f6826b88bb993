// The right button in an editor: only the editing entries of the engine's menu stay (cut, copy,
// paste, select all, spelling, input methods); a browser's Back, Reload, Save, Print or Inspect
// have no meaning in a one-page program.
#pragma once

#include <vector>

namespace zanfora {

enum class MenuEntry { Separator, Editing, Other };

// Which of `entries` stay, in order: every editing entry, and a separator only where it still
// divides two groups of them (none at either end, never two in a row).
std::vector<bool> kept_menu_entries(const std::vector<MenuEntry>& entries);

}  // namespace zanfora
