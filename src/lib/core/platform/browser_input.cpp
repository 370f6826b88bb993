#include "core/platform/browser_input.hpp"

#include <array>

namespace zanfora {
namespace {

template <std::size_t N>
bool among(std::string_view key, const std::array<std::string_view, N>& keys) {
    for (std::string_view candidate : keys)
        if (key == candidate) return true;
    return false;
}

// Reload, navigation and zoom keys of keyboards that have them: whatever the modifiers.
constexpr std::array<std::string_view, 9> kAlways{
    "F5", "XF86Reload", "XF86Refresh", "XF86Back", "XF86Forward", "XF86ZoomIn", "XF86ZoomOut",
    "XF86Stop", "XF86HomePage",
};
// With Ctrl: reload. Ctrl with plus, minus and 0 reaches the page, which zooms its preview with
// them; the web view's own zoom stays fixed (gtk/browser_input.cpp).
constexpr std::array<std::string_view, 2> kWithCtrl{"r", "R"};
// With Alt: back, forward and the home page.
constexpr std::array<std::string_view, 5> kWithAlt{"Left", "Right", "Home", "KP_Left", "KP_Right"};

}  // namespace

bool is_browser_key(std::string_view key, KeyChord chord) {
    if (among(key, kAlways)) return true;
    if (chord.ctrl && !chord.alt && among(key, kWithCtrl)) return true;
    return chord.alt && !chord.ctrl && among(key, kWithAlt);
}

bool is_browser_button(unsigned button) { return button == 8 || button == 9; }

}  // namespace zanfora
