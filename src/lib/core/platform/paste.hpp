// A picture pasted with Ctrl+V from another program's clipboard. WebKitGTK 2.50 hands the page a
// paste event without the clipboard's picture (no types, no items), so the host reads a picture
// the clipboard offers and hands it to the page as a dropped file (the `hostdrop` event): the page
// then takes it as it takes a dropped picture, by its content.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zanfora {

struct PasteTarget {
    std::string target;  // the clipboard target to ask for
    std::string name;    // the file name the page is told
};

// The picture target to read from the clipboard's `targets`, in the order preferred (PNG keeps
// transparency), or none: no picture, or text on offer as well (a paste into a text field stays
// the field's).
std::optional<PasteTarget> pasted_picture_target(const std::vector<std::string>& targets);

}  // namespace zanfora
