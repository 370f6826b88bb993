// Carries the page's command calls from the web view to the core bridge and
// its replies back as the promise of `window.__HOST__.invoke`.
#pragma once

#include "core/bridge/bridge.hpp"

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace zanfora::gtk {

// The document-start script that defines the frozen `window.__HOST__`, with the
// per-run key embedded; pure text, safe to build on any thread.
std::string host_interface_script(std::string_view key);

// Answers messages from `view`'s pages (whose content manager is `content`) as
// calls of the window `window_label`. `bridge` must outlive the view.
void connect_bridge(WebKitUserContentManager* content, WebKitWebView* view, const Bridge& bridge,
                    std::string window_label);

}  // namespace zanfora::gtk
