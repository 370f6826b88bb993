/*
 * Picks the picture format to request from a clipboard that lists what it offers. The list is
 * first searched for text, which rules a picture out, and then matched against a fixed preference
 * table.
 */
#include "core/platform/paste.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace zanfora {

namespace {

struct Offered {
    std::string_view target;
    std::string_view name;
};

// Searched front to back, so the order here is the preference: a clipboard listing image/jpeg
// before image/png still yields image/png.
constexpr std::array kPreferred{
    Offered{"image/png", "Pasted image.png"},   Offered{"image/webp", "Pasted image.webp"},
    Offered{"image/jpeg", "Pasted image.jpg"},  Offered{"image/gif", "Pasted image.gif"},
    Offered{"image/bmp", "Pasted image.bmp"},   Offered{"image/svg+xml", "Pasted image.svg"},
};

bool is_text(const std::string& target) {
    return target.starts_with("text/") || target == "UTF8_STRING" || target == "STRING" || target == "TEXT" ||
           target == "COMPOUND_TEXT";
}

}  // namespace

std::optional<PasteTarget> pasted_picture_target(const std::vector<std::string>& targets) {
    if (std::any_of(targets.begin(), targets.end(), is_text)) return std::nullopt;
    for (const Offered& offered : kPreferred) {
        if (std::find(targets.begin(), targets.end(), offered.target) != targets.end())
            return PasteTarget{std::string(offered.target), std::string(offered.name)};
    }
    return std::nullopt;
}

}  // namespace zanfora
