// No browser inside the editor: the web view's context menu keeps only the editing entries of text
// fields (cut, copy, paste, select all, input methods, spelling) and is not shown anywhere else.
#pragma once

#include <webkit2/webkit2.h>

namespace zanfora::gtk {

void keep_editing_menu_only(WebKitWebView* view);

}  // namespace zanfora::gtk
