// The web process sandbox: WebKit runs each web process inside bubblewrap,
// with no network of its own, no view of the user's files beyond the profile
// and what the page needs (fonts, GL), and a filtered session bus.
#pragma once

#include "core/bridge/host_services.hpp"

#include <webkit2/webkit2.h>

namespace zanfora::gtk {

// Turns the sandbox on for `context` before its first web process starts.
// Where bubblewrap cannot make a sandbox (not installed; no namespaces in a
// container), the web process could not start at all: the context then runs
// without it and the reason comes back, for the program to say so.
Failure enable_web_sandbox(WebKitWebContext* context);

}  // namespace zanfora::gtk
