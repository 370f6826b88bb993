#pragma once

#include <string_view>

namespace zanfora {

enum class Navigation {
    Allow,     // load it in the view: the app origin; data:, blob: and about:blank (downloads need data:)
    External,  // hand to the system's handler instead: http, https, mailto, tel, asked for by the user
    Refuse,    // drop it without a word
};

enum class NavigationKind {
    Navigation,     // a navigation in one of the view's frames (the engine does not say which)
    NewWindow,      // a request for a new window: never opened inside the app
    FrameDocument,  // the document a subframe is about to show
};

// What the view does with a request to `uri`. Only a navigation that a user
// gesture started reaches the system's handler, so that no script or frame can
// launch a browser or mail program on its own; a frame may only show the app's
// own pages (the editor has no frames).
Navigation navigation_policy(std::string_view uri, NavigationKind kind, bool user_gesture);

}  // namespace zanfora
