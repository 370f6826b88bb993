#include "core/platform/colour_chooser.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace zanfora {

std::string colour_hex(double red, double green, double blue) {
    const auto level = [](double c) {
        if (!(c > 0)) return 0L;  // also NaN
        return std::lround(std::min(c, 1.0) * 255);
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02lx%02lx%02lx", level(red), level(green), level(blue));
    return text;
}

std::string colour_chooser_script(ChooserPhase phase, const std::optional<std::string>& colour) {
    const char* name = phase == ChooserPhase::Open ? "open" : phase == ChooserPhase::Value ? "value" : "close";
    // The colour is only ever colour_hex() text, but it is quoted as data all the same: nothing but
    // hex digits and "#" gets through.
    std::string value = "null";
    if (colour && colour->size() == 7 && (*colour)[0] == '#' &&
        std::all_of(colour->begin() + 1, colour->end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        value = "'" + *colour + "'";
    return std::string("window.dispatchEvent(new CustomEvent('") + kColourChooserEvent + "', {detail: {phase: '" + name +
           "', colour: " + value + "}}));";
}

}  // namespace zanfora
