// The page's file choosers as the program's own: under the product name, project files first.
// (WebKit's own chooser knows only the MIME types of an `accept` list, not its file extensions, so
// it would offer every file.) Under a driver WebKit answers file choosers before they get here.
#pragma once

#include <webkit2/webkit2.h>

namespace zanfora::gtk {

void choose_files_with_own_dialog(WebKitWebView* view);

}  // namespace zanfora::gtk
