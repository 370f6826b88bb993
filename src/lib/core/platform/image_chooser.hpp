// What the program's file chooser offers when the page asks for pictures (the add-shape menu's
// "IMAGE…"): the file kinds of the pictures the page takes, started in the user's Pictures folder.
#pragma once

#include "core/platform/file_chooser.hpp"

#include <string>
#include <vector>

namespace zanfora {

// Whether a chooser whose request accepts `mime_types` (the page field's accept list as the web
// view hands it over) asks for pictures: every type given is an image type.
bool asks_for_images(const std::vector<std::string>& mime_types);

// The kinds offered for pictures, the first selected.
const std::vector<FileKind>& image_chooser_kinds();

}  // namespace zanfora
