// The page's questions (`confirm`) as the program's own dialogs: the product name as title, the
// question as asked, Cancel and OK in the system's language, the safe answer as default where OK
// erases for good. Alerts and prompts keep the web view's own dialog (the page uses none).
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zanfora::gtk {

// `parent` must outlive `view`'s questions (the dialogs are made modal to it).
void ask_with_own_dialogs(WebKitWebView* view, GtkWindow* parent);

}  // namespace zanfora::gtk
