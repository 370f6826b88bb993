#include "core/platform/appearance.hpp"

#include <memory>

namespace zanfora {

std::optional<ColourScheme> colour_scheme_from_portal(GVariant* value) {
    struct Unref {
        void operator()(GVariant* v) const noexcept { g_variant_unref(v); }
    };
    // `value` is borrowed; each unwrapped level is held here. A broken or hostile bus peer can nest
    // variants at will: more levels than any real reply has are no answer.
    std::unique_ptr<GVariant, Unref> held;
    GVariant* current = value;
    for (int depth = 0; current && g_variant_is_of_type(current, G_VARIANT_TYPE_VARIANT); ++depth) {
        if (depth == 3) return std::nullopt;
        held.reset(g_variant_get_variant(current));
        current = held.get();
    }
    if (!current || !g_variant_is_of_type(current, G_VARIANT_TYPE_UINT32)) return std::nullopt;
    switch (g_variant_get_uint32(current)) {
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
    std::optional<ColourScheme> ruling = portal ? portal : gsettings;
    if (!ruling || *ruling == ColourScheme::NoPreference) return theme_dark;
    return *ruling == ColourScheme::PreferDark;
}

}  // namespace zanfora
