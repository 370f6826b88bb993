/*
 * Finds a packed file's compressed bytes by binary search over the entries, which must therefore
 * stay sorted by key in byte order.
 */
#include "core/assets/table.hpp"

#include <algorithm>

#include "core/assets/packed.hpp"

namespace zanfora {

namespace {
const packed::Entry* find_entry(std::string_view key) {
    const auto entries = packed::entries();
    const auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                     [](const packed::Entry& e, std::string_view k) { return e.key < k; });
    // For a missing key the search stops at its next larger neighbour or at the end, so equality
    // is checked too.
    return (it != entries.end() && it->key == key) ? &*it : nullptr;
}
}  // namespace

std::optional<std::span<const std::uint8_t>> find_asset(std::string_view key) {
    const packed::Entry* e = find_entry(key);
    if (!e) return std::nullopt;
    return packed::blob().subspan(e->offset, e->length);
}

bool has_asset(std::string_view key) { return find_entry(key) != nullptr; }

}  // namespace zanfora
