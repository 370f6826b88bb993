#include "core/assets/utf8.hpp"

#include <glib.h>

#include <cstring>
#include <memory>

namespace zanfora {

std::string utf8_make_valid(std::string_view bytes) {
    // Most bodies are valid already: skip the copy then.
    if (g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) return std::string(bytes);
    std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), &g_free);
    return std::string(valid.get());
}

}  // namespace zanfora
