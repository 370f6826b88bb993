#include "core/platform/image_chooser.hpp"

namespace zanfora {

bool asks_for_images(const std::vector<std::string>& mime_types) {
    if (mime_types.empty()) return false;
    for (const std::string& type : mime_types) {
        if (!type.starts_with("image/")) return false;
    }
    return true;
}

const std::vector<FileKind>& image_chooser_kinds() {
    // The content decides the format once chosen; the patterns only narrow the listing, in both cases.
    static const std::vector<FileKind> kinds{
        {"Images (PNG, JPEG, WebP, GIF, BMP, SVG)",
         {"*.png", "*.PNG", "*.jpg", "*.JPG", "*.jpeg", "*.JPEG", "*.webp", "*.WEBP", "*.gif", "*.GIF", "*.bmp", "*.BMP",
          "*.svg", "*.SVG"}},
        {"All files", {"*"}},
    };
    return kinds;
}

}  // namespace zanfora
