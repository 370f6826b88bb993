// Saves the page's downloads in the user's Downloads folder under a name that
// never overwrites a file, and tells the user where each one went.
//
// Left to itself WebKitGTK fails silently when the folder is missing or a file
// of the suggested name exists, so an export would simply be lost.
#pragma once

#include "gtk/notice.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace zanfora::gtk {

// G_USER_DIRECTORY_DOWNLOAD, else ~/Downloads.
std::string downloads_dir();

// `notice` must outlive the context's downloads.
void handle_downloads(WebKitWebContext* context, Notice& notice);

}  // namespace zanfora::gtk
