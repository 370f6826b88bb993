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

std::string unique_download_path(std::string_view dir, std::string_view suggested, const PathExists& exists) {
    const std::string name = safe_download_name(suggested);
    std::string folder(dir);
    if (!folder.empty() && !folder.ends_with('/')) folder += '/';

    // The number goes before the last extension; a leading dot starts a name, not an extension.
    const auto dot = name.rfind('.');
    const bool has_ext = dot != std::string::npos && dot != 0;
    const std::string stem = has_ext ? name.substr(0, dot) : name;
    const std::string ext = has_ext ? name.substr(dot) : std::string();

    std::string path = folder + name;
    for (unsigned n = 1; exists(path); ++n) path = folder + stem + " (" + std::to_string(n) + ")" + ext;
    return path;
}

}  // namespace zanfora
