// Standard Base64 (RFC 4648, "+" and "/", padded with "="), no line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanfora {

std::string encode_base64(std::string_view bytes);

// Strict: a length that is a multiple of 4, the alphabet only, "=" only as
// one or two characters of padding at the end. A decoder that skipped what it
// does not know would turn garbage into a plausible pixel buffer.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace zanfora
