// No browser inside the editor: the window swallows the web view's reload, back and forward keys,
// the keyboards' zoom keys, the mouse's back and forward buttons and touchpad pinches and swipes,
// before the web view acts on them. Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+wheel reach the page,
// which zooms its preview with them; the web view's own zoom level is held at 1.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zanfora::gtk {

void refuse_browser_input(GtkWindow* window, WebKitWebView* view);

}  // namespace zanfora::gtk
