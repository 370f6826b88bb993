// What the program's file chooser offers: the page opens one kind of file, its project files.
#pragma once

#include <string_view>
#include <vector>

namespace zanfora {

struct FileKind {
    std::string_view name;                   // shown in the chooser's type menu
    std::vector<std::string_view> patterns;  // shell patterns of the file names
};

// The kinds in the order offered; the first is the one selected.
const std::vector<FileKind>& file_chooser_kinds();

}  // namespace zanfora
