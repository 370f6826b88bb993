#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zanfora {

// A name the page suggested as one whole file name, so a download can never land outside the
// chosen folder: separators, characters file systems refuse and control characters each become
// "-", leading and trailing dots and blanks go; "download" when nothing usable is left. (WebKitGTK
// itself already keeps only the last path component of an anchor's download name and turns the
// other refused characters into "_": the page makes names that hold none of them.)
std::string safe_download_name(std::string_view suggested);

using PathExists = std::function<bool(const std::string& path)>;

// The longest file name (in bytes) the file systems the Downloads folder lives on take.
inline constexpr std::size_t kMaxNameBytes = 255;

// dir + safe name, never an existing file: "x.png", "x (1).png", "x (2).png".
// A name longer than kMaxNameBytes is shortened on whole characters, keeping
// its extension and the counter.
std::string unique_download_path(std::string_view dir, std::string_view suggested,
                                 const PathExists& exists);

}  // namespace zanfora
