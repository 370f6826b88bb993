// One run of the program per profile (see core/platform/instance.hpp): the
// profile lock decides, the session bus, where there is one, only carries a
// second start's request to raise the window.
#pragma once

#include "core/platform/instance.hpp"
#include "gtk/handles.hpp"

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace zanfora::gtk {

enum class ProfileClaim {
    Ours,   // this run has the profile
    InUse,  // another run has it: its window was asked to come forward, or the user was told
};

class Instance {
public:
    // Takes the profile folder `dir` (which must exist) for this run. With a
    // session bus this run registers as the GApplication `com.pelluvia.zanfora`
    // (or, if another profile's run holds that name, one unique to `dir`).
    std::variant<ProfileClaim, std::string> claim(const std::string& dir);

    // What a later start of the same profile asks for; runs on the main loop.
    void on_raise(std::function<void()> raise) { raise_ = std::move(raise); }

private:
    static void on_activate(GApplication*, gpointer self);

    std::optional<ProfileLock> lock_;
    Owned<GApplication> app_;
    std::function<void()> raise_;
};

}  // namespace zanfora::gtk
