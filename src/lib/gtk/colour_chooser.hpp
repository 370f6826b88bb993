// The colour dialog of the page's colour pickers, run by the host so that the page hears each colour
// shown while it is open apart from the one it closes with (core/platform/colour_chooser.hpp).
#pragma once

#include <webkit2/webkit2.h>

namespace zanfora::gtk {

void run_colour_choosers(WebKitWebView* view);

}  // namespace zanfora::gtk
