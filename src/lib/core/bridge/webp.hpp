#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace zanfora {

struct WebpError {
    std::string message;
};

// A lossy WebP file of the tightly packed RGBA pixels (rows top to bottom).
std::variant<std::string, WebpError> encode_webp_rgba(std::span<const std::uint8_t> rgba,
                                                      std::uint32_t width, std::uint32_t height,
                                                      float quality);

}  // namespace zanfora
