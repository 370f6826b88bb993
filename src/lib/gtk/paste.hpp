// Ctrl+V with a picture on the clipboard (core/platform/paste.hpp): read here, handed to the page
// as a dropped file. The key itself goes on to the web view as always.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zanfora::gtk {

void hand_pasted_pictures(GtkWindow* window, WebKitWebView* view);

}  // namespace zanfora::gtk
