// The web view's own browser keys, which an editor window must not act on: reload, back and
// forward, and the keyboards' zoom keys. The page itself never uses them; the reset reloads by its
// own script. Ctrl with plus, minus and 0 is the page's own (the preview's zoom) and passes.
#pragma once

#include <string_view>

namespace zanfora {

struct KeyChord {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// `key` is the X key name of the press ("F5", "r", "Left", "KP_Add", "XF86Back", ...).
bool is_browser_key(std::string_view key, KeyChord chord);

// Pointer buttons 8 and 9 are the mouse's back and forward buttons.
bool is_browser_button(unsigned button);

}  // namespace zanfora
