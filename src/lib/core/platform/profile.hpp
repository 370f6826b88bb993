#pragma once

#include <string>
#include <string_view>

namespace zanfora {

// The app's own folder under a per-user base folder: the user data folder
// gives the web view profile, the user cache folder its caches.
std::string profile_dir(std::string_view base_dir);

}  // namespace zanfora
