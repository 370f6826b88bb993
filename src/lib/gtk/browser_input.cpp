#include "gtk/browser_input.hpp"

#include "core/platform/browser_input.hpp"

namespace zanfora::gtk {
namespace {

// Runs before the window hands the key to the focused web view.
gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer) {
    const char* name = gdk_keyval_name(event->keyval);
    if (!name) return FALSE;
    const KeyChord chord{.ctrl = (event->state & GDK_CONTROL_MASK) != 0,
                         .shift = (event->state & GDK_SHIFT_MASK) != 0,
                         .alt = (event->state & GDK_MOD1_MASK) != 0};
    return is_browser_key(name, chord);
}

gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer) { return is_browser_button(event->button); }

// Ctrl+wheel reaches the page (it zooms the preview). WebKitGTK 2.50 was measured not to zoom on
// it by itself, even where the page lets the event pass; should anything change the web view's
// own zoom, it is undone at once, so the page's CSS pixels stay the window's pixels.
void on_zoom_level(WebKitWebView* view, GParamSpec*, gpointer) {
    if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

// Touchpad pinches and swipes are the web view's zoom and back/forward gestures; the page uses
// neither. Touchscreen events pass: the preview is dragged by touch.
gboolean on_event(GtkWidget*, GdkEvent* event, gpointer) {
    return event->type == GDK_TOUCHPAD_PINCH || event->type == GDK_TOUCHPAD_SWIPE;
}

}  // namespace

void refuse_browser_input(GtkWindow* window, WebKitWebView* view) {
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), nullptr);
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_button), nullptr);
    g_signal_connect(view, "button-release-event", G_CALLBACK(on_button), nullptr);
    webkit_web_view_set_zoom_level(view, 1.0);
    g_signal_connect(view, "notify::zoom-level", G_CALLBACK(on_zoom_level), nullptr);
    g_signal_connect(view, "event", G_CALLBACK(on_event), nullptr);
}

}  // namespace zanfora::gtk
