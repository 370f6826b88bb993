#include "core/platform/navigation.hpp"

#include "core/identity.hpp"
#include "core/platform/opener.hpp"

namespace zanfora {

namespace {
bool is_app_origin(std::string_view uri) {
    if (!uri.starts_with(identity::origin)) return false;
    uri.remove_prefix(identity::origin.size());
    // "zanfora://localhost.evil" or "zanfora://localhost:1" is another origin.
    return uri.empty() || uri.front() == '/' || uri.front() == '?' || uri.front() == '#';
}
}  // namespace

Navigation navigation_policy(std::string_view uri, NavigationKind kind, bool user_gesture) {
    if (kind == NavigationKind::FrameDocument) return is_app_origin(uri) ? Navigation::Allow : Navigation::Refuse;
    // Where the app origin is plain http, its pages still load in the view and never go to the browser.
    if (is_app_origin(uri)) return kind == NavigationKind::NewWindow ? Navigation::Refuse : Navigation::Allow;
    if (opener_allows(uri)) return user_gesture ? Navigation::External : Navigation::Refuse;
    if (kind == NavigationKind::NewWindow) return Navigation::Refuse;
    if (uri.starts_with("data:") || uri.starts_with("blob:") || uri == "about:blank") {
        return Navigation::Allow;
    }
    return Navigation::Refuse;
}

}  // namespace zanfora
