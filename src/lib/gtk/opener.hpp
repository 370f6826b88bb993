// Keeps the window on the app origin: web links go to the system's handler
// instead of replacing the editor page, and popups never open inside the app.
#pragma once

#include "core/bridge/host_services.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace zanfora::gtk {

// Hands the URI to the desktop's default handler (browser, mail program).
Failure launch_default(const std::string& uri);

// Shows the file in the file manager, or opens its folder where there is none.
Failure reveal_in_file_manager(const std::string& path);

void keep_on_app_origin(WebKitWebView* view);

}  // namespace zanfora::gtk
