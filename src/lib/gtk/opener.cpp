/*
 * Decides what the web view may load and passes other addresses on to the desktop. Navigations,
 * subframe responses and requests for new windows are judged by navigation_policy; an external
 * verdict goes through launch_default, and the view itself loads only what is allowed. Separately,
 * reveal_in_file_manager asks the file manager over the session bus to select a file, and falls
 * back to opening the folder through the same launch_default.
 */
#include "gtk/opener.hpp"

#include "core/platform/navigation.hpp"
#include "gtk/handles.hpp"

#include <gio/gio.h>

namespace zanfora::gtk {
namespace {

// Hands `uri` to the system where the verdict says so; true when the view
// should load it itself.
bool follow(const char* uri, Navigation verdict) {
    // Any verdict other than External or Allow ends here quietly: nothing is launched and the view
    // loads nothing. A failed launch is only logged.
    if (verdict == Navigation::External) {
        if (Failure failed = launch_default(uri)) g_warning("cannot open %s: %s", uri, failed->c_str());
    }
    return verdict == Navigation::Allow;
}

// The verdict also depends on whether the user caused the navigation, as WebKit reports it; a
// missing URI is judged as an empty one.
Navigation judge(WebKitNavigationAction* action, NavigationKind kind) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return navigation_policy(uri ? uri : "", kind, webkit_navigation_action_is_user_gesture(action) != FALSE);
}

const char* uri_of(WebKitNavigationAction* action) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return uri ? uri : "";
}

// Returning FALSE leaves the decision to WebKit's default handling; TRUE says it was settled here,
// which is why each TRUE follows an ignore().
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // A subframe's document: only the app's own pages. The top frame's are
        // left to WebKit's own choice between showing and downloading.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        // Checked first, so that the top frame's responses never reach the FrameDocument rule
        // below.
        if (webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
        const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        if (navigation_policy(uri ? uri : "", NavigationKind::FrameDocument, false) == Navigation::Allow)
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    const NavigationKind kind =
        type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? NavigationKind::NewWindow : NavigationKind::Navigation;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    // For a link judged External, follow() has already launched it and returns false, so the view
    // drops the navigation and the current page stays.
    if (follow(uri_of(action), judge(action, kind))) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// window.open() bypasses decide-policy and asks for a new view here instead.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
    // The result is ignored: even an allowed address gets no new view, since null refuses the
    // window. Only an External verdict has an effect here.
    follow(uri_of(action), judge(action, NavigationKind::NewWindow));
    return nullptr;
}

// Takes back ownership of the folder URI released by reveal_in_file_manager, so it is freed on
// both paths.
void on_show_items_done(GObject* bus, GAsyncResult* result, gpointer data) {
    OwnedChars folder_uri(static_cast<gchar*>(data));
    ErrorSlot error;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, error.out());
    if (reply) {
        g_variant_unref(reply);
        return;
    }
    // Reached when the call failed, for example with no file manager on the bus or no reply within
    // 5 s. The caller has long returned, so a second failure can only be logged.
    if (Failure failed = launch_default(folder_uri.get()))
        g_warning("cannot show %s: %s", folder_uri.get(), failed->c_str());
}

}  // namespace

Failure launch_default(const std::string& uri) {
    ErrorSlot error;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, error.out())) return std::string(error.message());
    return std::nullopt;
}

Failure reveal_in_file_manager(const std::string& path) {
    if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return "no such file: " + path;
    auto file = adopt(g_file_new_for_path(path.c_str()));
    auto parent = adopt(g_file_get_parent(file.get()));
    OwnedChars item_uri(g_file_get_uri(file.get()));
    // Only a root has no parent; it then stands for its own folder.
    OwnedChars folder_uri(g_file_get_uri(parent ? parent.get() : file.get()));

    ErrorSlot no_bus;
    auto bus = adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, no_bus.out()));
    if (!bus) return launch_default(folder_uri.get());

    const gchar* items[] = {item_uri.get(), nullptr};
    // Asynchronous so that a slow file manager never stalls the window; the
    // folder itself is opened when no file manager answers.
    g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                           "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", items, ""),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, on_show_items_done,
                           folder_uri.release());
    return std::nullopt;
}

void keep_on_app_origin(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace zanfora::gtk
