#include "core/platform/downloads.hpp"

#include <algorithm>

namespace zanfora {

namespace {

// The characters no name may hold on the file systems the Downloads folder may live on: the
// separators, those FAT and NTFS refuse, and control characters (C0, DEL, and C1 as UTF-8).
// The page makes its names by the same rule, so a name it made is kept as it is.
std::size_t refused_length(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c == 0xC2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return std::string_view(R"(/\:*?"<>|)").find(static_cast<char>(c)) != std::string_view::npos ? 1 : 0;
}

bool loose_end(char c) { return c == '.' || c == ' '; }

}  // namespace

std::string safe_download_name(std::string_view suggested) {
    std::string name;
    name.reserve(suggested.size());
    for (std::size_t i = 0; i < suggested.size();) {
        if (const std::size_t n = refused_length(suggested, i)) {
            name += '-';
            i += n;
        } else {
            name += suggested[i++];
        }
    }
    const auto first = std::find_if_not(name.begin(), name.end(), loose_end);
    const auto last = std::find_if_not(name.rbegin(), name.rend(), loose_end).base();
    if (first >= last) return "download";
    return std::string(first, last);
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
