// A short message shown over the bottom of the web view for a few seconds
// (where a download went, or why it failed).
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace zanfora::gtk {

class Notice {
public:
    // Builds the notice's widgets; put `widget()` into an overlay above the view
    // as a pass-through child, so that it never takes the page's clicks.
    Notice();
    ~Notice();
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    GtkWidget* widget() const noexcept { return revealer_; }
    // Replaces any message on show and restarts the timer that hides it.
    void show(const std::string& text);

private:
    static gboolean on_timeout(gpointer self);

    GtkWidget* revealer_;  // owned by the overlay once added; kept alive by our ref
    GtkWidget* label_;
    guint timer_ = 0;
};

}  // namespace zanfora::gtk
