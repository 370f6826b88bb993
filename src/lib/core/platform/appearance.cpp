/*
 * Maps the portal's number and the GSettings nick onto one enum, then settles them into a single
 * dark-or-light answer. Unknown values become nullopt and so count as no answer.
 */
#include "core/platform/appearance.hpp"

namespace zanfora {

std::optional<ColourScheme> colour_scheme_from_portal_number(std::uint32_t value) {
    switch (value) {
        case 0: return ColourScheme::NoPreference;
        case 1: return ColourScheme::PreferDark;
        case 2: return ColourScheme::PreferLight;
        default: return std::nullopt;
    }
}

std::optional<ColourScheme> colour_scheme_from_gsettings(std::string_view nick) {
    if (nick == "default") return ColourScheme::NoPreference;
    if (nick == "prefer-dark") return ColourScheme::PreferDark;
    if (nick == "prefer-light") return ColourScheme::PreferLight;
    return std::nullopt;
}

bool prefers_dark(std::optional<ColourScheme> portal, std::optional<ColourScheme> gsettings, bool theme_dark) {
    // A portal answer of NoPreference still outranks GSettings: with PreferDark from GSettings the
    // result is theme_dark.
    std::optional<ColourScheme> ruling = portal ? portal : gsettings;
    if (!ruling || *ruling == ColourScheme::NoPreference) return theme_dark;
    return *ruling == ColourScheme::PreferDark;
}

}  // namespace zanfora
