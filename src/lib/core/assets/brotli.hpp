#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zanfora {

// One complete Brotli stream to its bytes; nullopt when the stream is
// damaged or truncated.
std::optional<std::string> brotli_decompress(std::span<const std::uint8_t> compressed);

}  // namespace zanfora
