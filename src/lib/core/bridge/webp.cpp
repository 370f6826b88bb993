/*
 * Encodes tightly packed RGBA pixels as a WebP file returned in a string, checking dimensions and
 * buffer length before the encoder reads the pixels.
 */
#include "core/bridge/webp.hpp"

#include <webp/encode.h>

#include <memory>

namespace zanfora {

std::variant<std::string, WebpError> encode_webp_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                      std::uint32_t height, float quality) {
    if (width == 0 || height == 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION) {
        return WebpError{"image size " + std::to_string(width) + "x" + std::to_string(height) +
                         " is outside 1x1 to " + std::to_string(WEBP_MAX_DIMENSION) + "x" +
                         std::to_string(WEBP_MAX_DIMENSION)};
    }
    // Four bytes a pixel with no row padding: a 2x3 image needs exactly 24 bytes, and a shorter or
    // longer span is refused.
    const std::uint64_t expected = std::uint64_t{width} * height * 4;
    if (rgba.size() != expected) {
        return WebpError{"expected " + std::to_string(expected) + " RGBA bytes for " + std::to_string(width) + "x" +
                         std::to_string(height) + ", got " + std::to_string(rgba.size())};
    }
    std::uint8_t* out = nullptr;
    const std::size_t size = WebPEncodeRGBA(rgba.data(), static_cast<int>(width), static_cast<int>(height),
                                            static_cast<int>(width * 4), quality, &out);
    // libwebp allocates the output, so WebPFree must release it. Taking ownership before the
    // failure check frees it on both returns, after the string has copied the bytes.
    std::unique_ptr<std::uint8_t, decltype(&WebPFree)> owned(out, &WebPFree);
    if (size == 0 || !out) return WebpError{"the WebP encoder failed"};
    return std::string(reinterpret_cast<const char*>(out), size);
}

}  // namespace zanfora
