#include "gtk/portal_value.hpp"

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
    return colour_scheme_from_portal_number(g_variant_get_uint32(current));
}

}  // namespace zanfora
