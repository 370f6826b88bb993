// Follows the desktop's colour-scheme preference: the settings portal first, GSettings next, the
// GTK theme as it is otherwise. The result goes to GtkSettings' gtk-application-prefer-dark-theme,
// which the web view turns into the page's prefers-color-scheme, at start and at every change.
#pragma once

#include "core/platform/appearance.hpp"
#include "gtk/portal_value.hpp"
#include "gtk/handles.hpp"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <optional>

namespace zanfora::gtk {

class Appearance {
public:
    explicit Appearance(GtkSettings* settings);
    ~Appearance();
    Appearance(const Appearance&) = delete;
    Appearance& operator=(const Appearance&) = delete;

private:
    void watch_gsettings();
    void apply();
    void take_portal_value(GVariant* value);
    static void on_bus(GObject* source, GAsyncResult* result, gpointer self);
    static void on_read(GObject* source, GAsyncResult* result, gpointer self);
    static void on_gsettings_changed(GSettings* settings, const char* key, gpointer self);
    static void on_setting_changed(GDBusConnection* bus, const char* sender, const char* path, const char* iface,
                                   const char* signal, GVariant* parameters, gpointer self);

    Owned<GtkSettings> settings_;
    bool theme_dark_;  // what GTK preferred before this followed the desktop
    Owned<GCancellable> cancel_;
    Owned<GSettings> gsettings_;
    Owned<GDBusConnection> bus_;
    guint subscription_ = 0;
    std::optional<ColourScheme> portal_;
    std::optional<ColourScheme> gsettings_value_;
};

}  // namespace zanfora::gtk
