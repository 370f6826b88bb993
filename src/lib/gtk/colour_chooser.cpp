#include "gtk/colour_chooser.hpp"

#include "core/platform/colour_chooser.hpp"

#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace zanfora::gtk {
namespace {

std::string hex(const GdkRGBA& rgba) { return colour_hex(rgba.red, rgba.green, rgba.blue); }

// One open dialog; it lives as long as the dialog (which goes with its window at the latest).
//
// WebKit's side of the request is finished as soon as the dialog opens, without a colour: whatever
// the request is told later reaches the picker as a committed change. From then on the dialog only
// reports to the page, which sets the picker itself.
class ChooserRun {
public:
    ChooserRun(WebKitWebView* view, const GdkRGBA& initial) : view_(view) {
        g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
        GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
        dialog_ = gtk_color_chooser_dialog_new("Select Color",
                                               gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
        // Modal: one picker at a time, and no edit of the page while its colour is being chosen.
        gtk_window_set_modal(GTK_WINDOW(dialog_), TRUE);
        gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog_), TRUE);
        // The page's colours are "#" and six hex digits: there is no opacity to choose.
        gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog_), FALSE);
        gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog_), &initial);
        tell_page(ChooserPhase::Open, hex(initial));
        g_signal_connect(dialog_, "notify::rgba", G_CALLBACK(on_rgba), this);
        g_signal_connect(dialog_, "response", G_CALLBACK(on_response), this);
        g_signal_connect(dialog_, "destroy", G_CALLBACK(on_destroy), this);
        gtk_widget_show(dialog_);
    }

    ~ChooserRun() {
        if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }

    ChooserRun(const ChooserRun&) = delete;
    ChooserRun& operator=(const ChooserRun&) = delete;

private:
    void tell_page(ChooserPhase phase, const std::optional<std::string>& colour) {
        if (!view_) return;
        const std::string script = colour_chooser_script(phase, colour);
        webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    static void on_rgba(GtkColorChooser* dialog, GParamSpec*, gpointer self) {
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(dialog, &rgba);
        static_cast<ChooserRun*>(self)->tell_page(ChooserPhase::Value, hex(rgba));
    }

    // Select gives the dialog's colour; Cancel, Escape or closing the window give none.
    static void on_response(GtkDialog* dialog, int response, gpointer self) {
        auto* run = static_cast<ChooserRun*>(self);
        std::optional<std::string> chosen;
        if (response == GTK_RESPONSE_OK) {
            GdkRGBA rgba;
            gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
            chosen = hex(rgba);
        }
        run->tell_page(ChooserPhase::Close, chosen);
        gtk_widget_destroy(run->dialog_);
    }

    static void on_destroy(GtkWidget*, gpointer self) { delete static_cast<ChooserRun*>(self); }

    WebKitWebView* view_;          // weak: cleared if the view goes first
    GtkWidget* dialog_ = nullptr;  // owned by GTK's toplevel list until destroyed
};

gboolean on_run_color_chooser(WebKitWebView* view, WebKitColorChooserRequest* request, gpointer) {
    GdkRGBA initial;
    webkit_color_chooser_request_get_rgba(request, &initial);
    new ChooserRun(view, initial);  // deleted with its dialog
    webkit_color_chooser_request_finish(request);
    return TRUE;
}

}  // namespace

void run_colour_choosers(WebKitWebView* view) {
    g_signal_connect(view, "run-color-chooser", G_CALLBACK(on_run_color_chooser), nullptr);
}

}  // namespace zanfora::gtk
