#include "gtk/dialogs.hpp"

#include "core/platform/dialogs.hpp"

namespace zanfora::gtk {
namespace {

// The page's script waits for the answer; the dialog holds the question until it is answered
// (Escape and closing the dialog answer Cancel).
struct PendingQuestion {
    WebKitScriptDialog* question;

    explicit PendingQuestion(WebKitScriptDialog* asked) : question(webkit_script_dialog_ref(asked)) {}
    ~PendingQuestion() { webkit_script_dialog_unref(question); }
    PendingQuestion(const PendingQuestion&) = delete;
    PendingQuestion& operator=(const PendingQuestion&) = delete;
};

void free_pending(gpointer pending, GClosure*) { delete static_cast<PendingQuestion*>(pending); }

void on_response(GtkDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<PendingQuestion*>(data);
    webkit_script_dialog_confirm_set_confirmed(pending->question, response == GTK_RESPONSE_OK);
    webkit_script_dialog_close(pending->question);
    // Destroying the dialog drops the handler and with it the pending question.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* question, gpointer parent) {
    if (webkit_script_dialog_get_dialog_type(question) != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
    const ConfirmDialog shown = confirm_dialog(webkit_script_dialog_get_message(question));

    // GTK_BUTTONS_OK_CANCEL labels the buttons with GTK's own translations of Cancel and OK.
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(parent),
                                               static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, "%s", shown.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), shown.title.c_str());
    const gint default_response = shown.default_button == DialogButton::Cancel ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK;
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), default_response);
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_response), new PendingQuestion(question), free_pending,
                          GConnectFlags{});
    gtk_widget_show_all(dialog);
    // Enter answers the focused button, so the default one is also the focused one.
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), default_response))
        gtk_widget_grab_focus(button);
    return TRUE;
}

}  // namespace

void ask_with_own_dialogs(WebKitWebView* view, GtkWindow* parent) {
    g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), parent);
}

}  // namespace zanfora::gtk
