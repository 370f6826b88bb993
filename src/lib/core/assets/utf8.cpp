#include "core/assets/utf8.hpp"

#include <glib.h>

#include <memory>

namespace zanfora {

namespace {
std::string make_valid_piece(std::string_view bytes) {
    if (g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) return std::string(bytes);
    std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), &g_free);
    return std::string(valid.get());
}
}  // namespace

std::string utf8_make_valid(std::string_view bytes) {
    // GLib counts NUL as invalid, but it is valid UTF-8: repair the text
    // between NULs and keep the NULs themselves.
    std::string out;
    out.reserve(bytes.size());
    for (;;) {
        const auto nul = bytes.find('\0');
        out += make_valid_piece(bytes.substr(0, nul));
        if (nul == std::string_view::npos) return out;
        out += '\0';
        bytes.remove_prefix(nul + 1);
    }
}

}  // namespace zanfora
