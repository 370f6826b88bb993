#pragma once

#include <string>
#include <string_view>

namespace zanfora {

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string utf8_make_valid(std::string_view bytes);

}  // namespace zanfora
