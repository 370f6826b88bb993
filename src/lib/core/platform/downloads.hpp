#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zanfora {

// The last path component of a name the page suggested, so a download can
// never land outside the chosen folder; "download" when nothing usable is left.
std::string safe_download_name(std::string_view suggested);

using PathExists = std::function<bool(const std::string& path)>;

// dir + safe name, never an existing file: "x.png", "x (1).png", "x (2).png".
std::string unique_download_path(std::string_view dir, std::string_view suggested,
                                 const PathExists& exists);

}  // namespace zanfora
