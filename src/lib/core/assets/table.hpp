// Exact-match lookup of packed files by key.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zanfora {

// The compressed bytes stored under `key` ("/index.html"), if any.
std::optional<std::span<const std::uint8_t>> find_asset(std::string_view key);

bool has_asset(std::string_view key);

}  // namespace zanfora
