/*
 * Answers the bridge's window queries and commands by forwarding them to the attached GTK window,
 * and passes opening and revealing on to the opener. Until a window is attached, queries give an
 * empty title, 0 by 0 and false, and window commands do nothing.
 */
#include "gtk/services.hpp"

#include "gtk/opener.hpp"

namespace zanfora::gtk {

std::string WindowServices::window_title() {
    const char* title = window_ ? gtk_window_get_title(window_) : nullptr;
    return title ? title : "";
}

InnerSize WindowServices::window_inner_size() {
    if (!window_) return {0, 0};
    // Measures the child, since the window's own allocation can include client-side decorations.
    GtkWidget* content = gtk_bin_get_child(GTK_BIN(window_));
    GtkWidget* measured = content ? content : GTK_WIDGET(window_);
    return {gtk_widget_get_allocated_width(measured), gtk_widget_get_allocated_height(measured)};
}

bool WindowServices::window_is_maximized() {
    return window_ && gtk_window_is_maximized(window_);
}

void WindowServices::window_toggle_maximize() {
    if (!window_) return;
    if (gtk_window_is_maximized(window_))
        gtk_window_unmaximize(window_);
    else
        gtk_window_maximize(window_);
}

void WindowServices::window_close() {
    if (window_) gtk_window_close(window_);
}

Failure WindowServices::open_url(const std::string& url) { return launch_default(url); }

Failure WindowServices::reveal_item(const std::string& path) { return reveal_in_file_manager(path); }

}  // namespace zanfora::gtk
