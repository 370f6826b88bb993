#include "core/platform/downloads.hpp"

namespace zanfora {

std::string safe_download_name(std::string_view suggested) {
    // Trailing separators name no file: "a/b/" is "b".
    while (suggested.ends_with('/')) suggested.remove_suffix(1);
    const auto slash = suggested.rfind('/');
    if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
    if (suggested.empty() || suggested == "." || suggested == "..") return "download";
    return std::string(suggested);
}

namespace {

// Longer than this after the last dot, it is part of the name, not an extension.
constexpr std::size_t kMaxExtensionBytes = 32;

// The longest start of `text` of at most `bytes` bytes that ends between two
// characters (never inside a UTF-8 sequence).
std::string_view cut_to(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::string unique_download_path(std::string_view dir, std::string_view suggested, const PathExists& exists) {
    const std::string name = safe_download_name(suggested);
    std::string folder(dir);
    if (!folder.empty() && !folder.ends_with('/')) folder += '/';

    // The number goes before the last extension; a leading dot starts a name, not an extension.
    const auto dot = name.rfind('.');
    const bool has_ext = dot != std::string::npos && dot != 0 && name.size() - dot <= kMaxExtensionBytes;
    const std::string_view whole(name);
    const std::string_view stem = has_ext ? whole.substr(0, dot) : whole;
    const std::string_view ext = has_ext ? whole.substr(dot) : std::string_view();

    // The file system takes at most kMaxNameBytes of one name: the stem gives way, the
    // extension and the counter stay.
    const auto candidate = [&](const std::string& counter) {
        return folder + std::string(cut_to(stem, kMaxNameBytes - ext.size() - counter.size())) + counter +
               std::string(ext);
    };
    std::string path = candidate("");
    for (unsigned n = 1; exists(path); ++n) path = candidate(" (" + std::to_string(n) + ")");
    return path;
}

}  // namespace zanfora
