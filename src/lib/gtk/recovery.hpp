// Loads the editor page again when its web process ends unexpectedly, and says so in the notice.
#pragma once

#include <webkit2/webkit2.h>

#include "gtk/notice.hpp"

namespace zanfora::gtk {

// `notice` must outlive the view.
void reload_after_crash(WebKitWebView* view, Notice& notice);

}  // namespace zanfora::gtk
