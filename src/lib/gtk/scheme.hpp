// Serves the app origin's files to the web view from the packed table.
#pragma once

#include <webkit2/webkit2.h>

namespace zanfora::gtk {

void register_app_scheme(WebKitWebContext* context);

}  // namespace zanfora::gtk
