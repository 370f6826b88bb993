/*
 * Derives the bus name one run registers and screens the names other runs have noted.
 */
#include "gtk/bus_name.hpp"

#include "core/identity.hpp"

#include <gio/gio.h>

#include <memory>

namespace zanfora {

std::string instance_app_id(std::string_view profile_dir, bool plain_id_taken) {
    std::string id(identity::identifier);
    if (!plain_id_taken) return id;
    // The digest is 64 hex characters and the first 16 are kept, so the same folder text gives the
    // same suffix in each run.
    std::unique_ptr<gchar, decltype(&g_free)> sum(
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(profile_dir.data()),
                                    profile_dir.size()),
        &g_free);
    // A bus name element may not start with a digit.
    return id + ".profile_" + std::string(sum.get(), 16);
}

std::string trusted_app_id(const std::string& note) {
    return g_dbus_is_name(note.c_str()) && !g_dbus_is_unique_name(note.c_str()) ? note : std::string();
}

}  // namespace zanfora
