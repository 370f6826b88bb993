/*
 * Joins the app identifier to a base folder; an empty base gives the bare identifier, without a
 * leading slash.
 */
#include "core/platform/profile.hpp"

#include "core/identity.hpp"

namespace zanfora {

std::string profile_dir(std::string_view base_dir) {
    std::string dir(base_dir);
    if (!dir.empty() && !dir.ends_with('/')) dir += '/';
    dir += identity::identifier;
    return dir;
}

}  // namespace zanfora
