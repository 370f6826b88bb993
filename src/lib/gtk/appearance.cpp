/*
 * Keeps GTK's dark-theme setting in step with the desktop by merging the portal's value, the
 * GSettings value and the preference found at construction. The portal and GSettings handlers
 * store what they learn in a member of their own and call apply(), the one place that decides and
 * writes. GSettings is read during construction, so a first result stands before the portal
 * answers. The portal path is asynchronous: on_bus subscribes and asks, on_read takes the reply,
 * on_setting_changed the later changes. The callbacks hold a bare pointer to the object, so the
 * destructor has to cancel or disconnect them.
 */
#include "gtk/appearance.hpp"

namespace zanfora::gtk {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
constexpr const char* kGnomeInterface = "org.gnome.desktop.interface";
// A portal that is not running may be started by the bus; the editor does not wait for it
// (GSettings' value, or the theme, holds meanwhile), but gives up on it after this long.
constexpr int kPortalTimeoutMs = 5000;

}  // namespace

Appearance::Appearance(GtkSettings* settings)
    : settings_(retain(settings)), theme_dark_(false), cancel_(adopt(g_cancellable_new())) {
    // Read before the first apply(), which may overwrite this same property with the merged
    // result.
    gboolean dark = FALSE;
    g_object_get(settings_.get(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    theme_dark_ = dark;
    watch_gsettings();
    apply();
    g_bus_get(G_BUS_TYPE_SESSION, cancel_.get(), on_bus, this);
}

Appearance::~Appearance() {
    // A call still under way finishes later with a cancelled error, and its callback returns
    // before it touches the object.
    g_cancellable_cancel(cancel_.get());
    if (subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
    if (gsettings_) g_signal_handlers_disconnect_by_data(gsettings_.get(), this);
}

// Only where the schema and its key are installed: GSettings aborts the program on an unknown one.
void Appearance::watch_gsettings() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kGnomeInterface, TRUE);
    if (!schema) return;
    if (g_settings_schema_has_key(schema, kKey)) gsettings_ = adopt(g_settings_new_full(schema, nullptr, nullptr));
    // The settings object holds its own reference to the schema, so this one is dropped whether or
    // not the key was found.
    g_settings_schema_unref(schema);
    if (!gsettings_) return;
    g_signal_connect(gsettings_.get(), "changed::color-scheme", G_CALLBACK(on_gsettings_changed), this);
    // The signal tells only of changes, so the handler is called once by hand for the present
    // value. It comes after connecting because GSettings promises the signal only for a key read
    // since then.
    on_gsettings_changed(gsettings_.get(), kKey, this);
}

void Appearance::apply() {
    const gboolean dark = prefers_dark(portal_, gsettings_value_, theme_dark_) ? TRUE : FALSE;
    gboolean now = FALSE;
    g_object_get(settings_.get(), "gtk-application-prefer-dark-theme", &now, nullptr);
    // Written only on a difference, so a repeated value sets off no property notification.
    if (now != dark) g_object_set(settings_.get(), "gtk-application-prefer-dark-theme", dark, nullptr);
}

void Appearance::take_portal_value(GVariant* value) {
    // A value that yields no scheme leaves the last known one in place.
    if (auto scheme = colour_scheme_from_portal(value)) {
        portal_ = scheme;
        apply();
    }
}

void Appearance::on_gsettings_changed(GSettings* settings, const char*, gpointer self) {
    auto* me = static_cast<Appearance*>(self);
    OwnedChars nick(g_settings_get_string(settings, kKey));
    me->gsettings_value_ = colour_scheme_from_gsettings(nick ? nick.get() : "");
    me->apply();
}

// Without a session bus there is no portal: GSettings and the theme decide.
void Appearance::on_bus(GObject*, GAsyncResult* result, gpointer self) {
    ErrorSlot error;
    GDBusConnection* bus = g_bus_get_finish(result, error.out());
    if (!bus) return;  // also when cancelled: `self` may be gone then
    auto* me = static_cast<Appearance*>(self);
    me->bus_ = adopt(bus);
    // Subscribed before the first read, so a change made while the reply is under way is not
    // missed.
    me->subscription_ = g_dbus_connection_signal_subscribe(bus, kPortalName, kSettingsInterface, "SettingChanged",
                                                           kPortalPath, kNamespace, G_DBUS_SIGNAL_FLAGS_NONE,
                                                           on_setting_changed, me, nullptr);
    g_dbus_connection_call(bus, kPortalName, kPortalPath, kSettingsInterface, "ReadOne",
                           g_variant_new("(ss)", kNamespace, kKey), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
                           kPortalTimeoutMs, me->cancel_.get(), on_read, me);
}

// ReadOne is the portal's newer call; an older portal only has Read, whose value is wrapped once more.
void Appearance::on_read(GObject* source, GAsyncResult* result, gpointer self) {
    ErrorSlot error;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out());
    if (!reply) {
        if (g_error_matches(*error.out(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;  // `self` may be gone
        auto* me = static_cast<Appearance*>(self);
        if (g_error_matches(*error.out(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
            g_dbus_connection_call(me->bus_.get(), kPortalName, kPortalPath, kSettingsInterface, "Read",
                                   g_variant_new("(ss)", kNamespace, kKey), G_VARIANT_TYPE("(v)"),
                                   G_DBUS_CALL_FLAGS_NONE, kPortalTimeoutMs, me->cancel_.get(), on_read, me);
        }
        // Any other error, such as a timeout, leaves portal_ as it was.
        return;
    }
    // The child of a "(v)" reply is still a boxed variant, while on_setting_changed passes its
    // value on already unboxed.
    GVariant* value = g_variant_get_child_value(reply, 0);
    static_cast<Appearance*>(self)->take_portal_value(value);
    g_variant_unref(value);
    g_variant_unref(reply);
}

void Appearance::on_setting_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                                    GVariant* parameters, gpointer self) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
    const char* space = nullptr;
    const char* key = nullptr;
    GVariant* value = nullptr;
    // "&s" borrows the strings from `parameters`, while "v" hands over a new reference: only
    // `value` is released below.
    g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
    // The subscription matches the namespace alone, so signals for its other keys arrive here too.
    if (g_strcmp0(space, kNamespace) == 0 && g_strcmp0(key, kKey) == 0)
        static_cast<Appearance*>(self)->take_portal_value(value);
    g_variant_unref(value);
}

}  // namespace zanfora::gtk
