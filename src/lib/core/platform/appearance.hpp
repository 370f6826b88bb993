// The desktop's colour-scheme preference, as the freedesktop settings portal
// (org.freedesktop.appearance color-scheme) and GSettings
// (org.gnome.desktop.interface color-scheme) report it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zanfora {

enum class ColourScheme { NoPreference, PreferDark, PreferLight };

// The number the settings portal reports: 0, 1, 2. Anything else is no answer.
std::optional<ColourScheme> colour_scheme_from_portal_number(std::uint32_t value);

// The GSettings enum nick: "default", "prefer-dark", "prefer-light".
std::optional<ColourScheme> colour_scheme_from_gsettings(std::string_view nick);

// Whether the page should be dark: the portal's answer rules where there is one,
// GSettings' next; with neither, or no preference, the GTK theme decides
// (`theme_dark`, what GTK itself prefers).
bool prefers_dark(std::optional<ColourScheme> portal, std::optional<ColourScheme> gsettings, bool theme_dark);

}  // namespace zanfora
