// No browser inside the editor: the window swallows the web view's reload, back, forward and zoom
// keys, the mouse's back and forward buttons, Ctrl+wheel and touchpad pinches and swipes, before the
// web view acts on them.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zanfora::gtk {

void refuse_browser_input(GtkWindow* window, WebKitWebView* view);

}  // namespace zanfora::gtk
