// The packed Japanese face for the texts the toolkit draws itself (the questions, the menus' lists).
#pragma once

#include "app.hpp"

#include <string>

namespace zanfora::gtk {

// Where the system has no font with Japanese glyphs, the toolkit would draw the page's Japanese
// questions and menu entries as boxes. Writes the packed face into `cache_dir` (once per face) and
// adds it to this process's font configuration, behind the fonts the system's configuration
// prefers: its own Japanese fonts, where there are any, still come first. Call before the first
// widget is made.
Failure add_interface_font(const std::string& cache_dir);

}  // namespace zanfora::gtk
