#include "gtk/instance.hpp"

#include "core/identity.hpp"
#include "gtk/bus_name.hpp"

#include <array>

namespace zanfora::gtk {
namespace {

// Asks the run registered as `app_id` to raise its window; false when no such
// run answers on a session bus.
bool raise_running(const std::string& app_id) {
    auto app = adopt(g_application_new(app_id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    ErrorSlot error;
    // Without a bus the registration still succeeds, as a run of its own.
    if (!g_application_register(app.get(), nullptr, error.out()) || !g_application_get_is_remote(app.get()))
        return false;
    g_application_activate(app.get());
    if (GDBusConnection* bus = g_application_get_dbus_connection(app.get()))
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    return true;
}

}  // namespace

std::variant<ProfileClaim, std::string> Instance::claim(const std::string& dir) {
    auto attempt = LockAttempt::acquire(dir);
    if (auto* failure = std::get_if<std::string>(&attempt)) return *failure;
    if (auto* held = std::get_if<HeldElsewhere>(&attempt)) {
        const std::string app_id = trusted_app_id(held->app_id);
        if (app_id.empty() || !raise_running(app_id))
            g_printerr("%s is already running with the profile %s\n", std::string(identity::product_name).c_str(),
                       dir.c_str());
        return ProfileClaim::InUse;
    }
    lock_.emplace(std::move(std::get<ProfileLock>(attempt)));

    ErrorSlot no_bus;
    auto bus = adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, no_bus.out()));
    if (!bus) return ProfileClaim::Ours;  // the lock alone: a second start can only be told
    for (const bool plain_taken : std::array{false, true}) {
        const std::string id = instance_app_id(dir, plain_taken);
        auto app = adopt(g_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
        ErrorSlot error;
        if (!g_application_register(app.get(), nullptr, error.out())) {
            g_warning("cannot register %s on the session bus: %s", id.c_str(), error.message());
            return ProfileClaim::Ours;
        }
        if (g_application_get_is_remote(app.get())) continue;  // another profile's run has this name
        g_signal_connect(app.get(), "activate", G_CALLBACK(on_activate), this);
        if (!lock_->note(id)) g_warning("cannot note %s in the profile lock", id.c_str());
        app_ = std::move(app);
        return ProfileClaim::Ours;
    }
    return ProfileClaim::Ours;
}

void Instance::on_activate(GApplication*, gpointer self) {
    auto* instance = static_cast<Instance*>(self);
    if (instance->raise_) instance->raise_();
}

}  // namespace zanfora::gtk
