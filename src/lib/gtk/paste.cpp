/*
 * Watches the window for Ctrl+V and, when the clipboard offers a picture, runs a script in the
 * page that delivers it as a dropped file. The work passes through two asynchronous clipboard
 * requests: on_key_press asks for the targets, on_targets picks one, and on_contents reads its
 * bytes. A strong reference to the view is carried through the first request, a weak one through
 * the second.
 */
#include "gtk/paste.hpp"

#include "core/platform/drop.hpp"
#include "core/platform/paste.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zanfora::gtk {
namespace {

// The view is held weakly through the request: a window closed meanwhile leaves nothing to tell.
struct PasteRequest {
    GWeakRef view;
    std::string name;
    ~PasteRequest() { g_weak_ref_clear(&view); }
};

void on_contents(GtkClipboard*, GtkSelectionData* data, gpointer user) {
    std::unique_ptr<PasteRequest> request(static_cast<PasteRequest*>(user));
    gint length = 0;
    const guchar* bytes = data ? gtk_selection_data_get_data_with_length(data, &length) : nullptr;
    // A failed or empty read has no bytes or a length of 0 or below; the paste is dropped
    // silently.
    if (!bytes || length <= 0) return;
    auto* view = static_cast<WebKitWebView*>(g_weak_ref_get(&request->view));
    if (!view) return;
    DroppedFile file;
    file.name = request->name;
    file.size = static_cast<std::uint64_t>(length);
    // Too large a picture is still reported to the page, with an error in place of its bytes.
    if (file.size <= kMaxDroppedFileBytes) file.bytes.emplace(reinterpret_cast<const char*>(bytes), length);
    else file.error = "it is larger than the clipboard hands over";
    const std::string script = drop_script({file});
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    g_object_unref(view);
}

// Owns the reference taken in on_key_press and must release it on every path.
void on_targets(GtkClipboard* clipboard, GdkAtom* atoms, gint count, gpointer user) {
    auto* view = static_cast<WebKitWebView*>(user);
    std::vector<std::string> targets;
    for (gint i = 0; i < count; ++i) {
        gchar* name = gdk_atom_name(atoms[i]);
        targets.emplace_back(name);
        g_free(name);
    }
    const auto chosen = pasted_picture_target(targets);
    if (!chosen) {
        g_object_unref(view);
        return;
    }
    auto* request = new PasteRequest{{}, chosen->name};
    // Initialised at its final heap address, because a GWeakRef must not be copied or moved once
    // set.
    g_weak_ref_init(&request->view, view);
    g_object_unref(view);
    gtk_clipboard_request_contents(clipboard, gdk_atom_intern(chosen->target.c_str(), FALSE), on_contents, request);
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer user) {
    // Only these three modifiers count, so Caps Lock does not matter (hence both keyvals), while
    // Ctrl+Shift+V is left alone.
    const bool ctrl_only = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK)) == GDK_CONTROL_MASK;
    if (ctrl_only && (event->keyval == GDK_KEY_v || event->keyval == GDK_KEY_V)) {
        GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
        gtk_clipboard_request_targets(clipboard, on_targets, g_object_ref(user));
    }
    return FALSE;  // the web view still gets its paste
}

}  // namespace

// The view is passed on without a reference, so it must live as long as the window can deliver
// keys.
void hand_pasted_pictures(GtkWindow* window, WebKitWebView* view) {
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), view);
}

}  // namespace zanfora::gtk
