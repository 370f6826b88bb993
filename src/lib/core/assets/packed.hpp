// The packed page files as the build-time packer lays them out: one blob of
// Brotli streams and a key-sorted index into it. Defined by generated code
// (the zanfora_assets library).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zanfora::packed {

struct Entry {
    std::string_view key;   // "/path/inside/dist"
    std::size_t offset;     // into blob()
    std::size_t length;     // compressed length
};

// Sorted by key (byte order).
std::span<const Entry> entries();
std::span<const std::uint8_t> blob();

// "'sha256-<base64>'" of feather.min.js, then of three.min.js.
std::span<const std::string_view> script_hashes();
// Hashes of inline scripts of particular pages: none.
std::span<const std::string_view> inline_script_hashes();

}  // namespace zanfora::packed
