/*
 * Blocks in a modal GTK error dialog until the user answers or closes it, then destroys it; GTK
 * must already be initialised.
 */
#include "gtk/fatal.hpp"

#include <gtk/gtk.h>

#include "core/identity.hpp"

namespace zanfora::gtk {

void show_fatal_dialog(const std::string& text) {
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
                                               "%s cannot start", std::string(identity::product_name).c_str());
    // Passed through "%s" so that a percent sign in the text is shown, not read as a format.
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), std::string(identity::product_name).c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace zanfora::gtk
