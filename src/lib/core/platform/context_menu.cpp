/*
 * Marks in one pass which menu entries stay, holding each separator back until a later editing
 * entry proves it is needed.
 */
#include "core/platform/context_menu.hpp"

#include <cstddef>

namespace zanfora {

std::vector<bool> kept_menu_entries(const std::vector<MenuEntry>& entries) {
    std::vector<bool> kept(entries.size(), false);
    bool after_entry = false;
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t separator = none;  // kept only if an entry follows it
    for (std::size_t i = 0; i < entries.size(); ++i) {
        switch (entries[i]) {
            case MenuEntry::Separator:
                // Of several separators in a gap the first wins: Separator, Editing, Separator,
                // Other, Separator, Editing keeps indices 1, 2 and 5.
                if (after_entry && separator == none) separator = i;
                break;
            case MenuEntry::Editing:
                if (separator != none) kept[separator] = true;
                separator = none;
                kept[i] = true;
                after_entry = true;
                break;
            case MenuEntry::Other:
                break;
        }
    }
    return kept;
}

}  // namespace zanfora
