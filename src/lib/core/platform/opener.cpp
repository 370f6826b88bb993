#include "core/platform/opener.hpp"

#include <array>

namespace zanfora {

bool opener_allows(std::string_view url) {
    // The opener's scope: "mailto:*", "tel:*", "http://*", "https://*".
    static constexpr std::array<std::string_view, 4> prefixes{"mailto:", "tel:", "http://", "https://"};
    for (const auto p : prefixes) {
        if (url.starts_with(p)) return true;
    }
    return false;
}

}  // namespace zanfora
