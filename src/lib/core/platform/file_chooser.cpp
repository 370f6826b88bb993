/*
 * Builds the list of kinds once, on the first call, and returns it by reference.
 */
#include "core/platform/file_chooser.hpp"

namespace zanfora {

const std::vector<FileKind>& file_chooser_kinds() {
    static const std::vector<FileKind> kinds{
        {"Zanfora projects (*.zanfora)", {"*.zanfora", "*.ZANFORA"}},
        {"All files", {"*"}},
    };
    return kinds;
}

}  // namespace zanfora
