// The session-bus half of one run per profile: the application identifier a
// run registers, and which notes in the profile lock are worth knocking at.
#pragma once

#include <string>
#include <string_view>

namespace zanfora {

// The application identifier a run of the profile `profile_dir` registers on
// the session bus: the program's identifier, or, when another profile's run
// holds that already (another HOME on the same bus), one made unique to this
// profile folder.
std::string instance_app_id(std::string_view profile_dir, bool plain_id_taken);

// What another run noted in the lock, when it is a well-formed well-known bus
// name; empty otherwise (a unique name, or anything else).
std::string trusted_app_id(const std::string& note);

}  // namespace zanfora
