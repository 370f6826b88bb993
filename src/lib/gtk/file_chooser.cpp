#include "gtk/file_chooser.hpp"

#include "core/identity.hpp"
#include "core/platform/file_chooser.hpp"
#include "core/platform/image_chooser.hpp"
#include "gtk/downloads.hpp"
#include "gtk/handles.hpp"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace zanfora::gtk {
namespace {

// The request and the chooser live until the chooser is answered.
struct OpenChoice {
    Owned<WebKitFileChooserRequest> request;
    Owned<GtkFileChooserNative> chooser;
};

// The share of the monitor's work area the chooser may take at most.
constexpr double kMostOfWorkArea = 0.9;

// GTK sizes its chooser from the font (1096 x 822 with the default one), never from the screen:
// on a screen 800 px high its buttons would be out of reach. Without a portal the native chooser
// is a GtkFileChooserDialog to which it hands its calls (its "gtk-file-chooser-delegate"); a size
// limit given to it before it is shown also places it, centred on the window, within the screen.
void fit_work_area(GtkFileChooserNative* native, GtkWindow* parent) {
    auto* dialog = static_cast<GObject*>(g_object_get_data(G_OBJECT(native), "gtk-file-chooser-delegate"));
    if (!dialog || !GTK_IS_WINDOW(dialog)) return;  // a portal's chooser: the desktop sizes it
    GdkDisplay* display = gdk_display_get_default();
    GdkWindow* over = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    GdkMonitor* monitor = over ? gdk_display_get_monitor_at_window(display, over) : gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    GdkGeometry limit{};
    limit.max_width = static_cast<int>(area.width * kMostOfWorkArea);
    limit.max_height = static_cast<int>(area.height * kMostOfWorkArea);
    gtk_window_set_geometry_hints(GTK_WINDOW(dialog), nullptr, &limit, GDK_HINT_MAX_SIZE);
}

// The page field's accept list as MIME types (WebKit turns extensions into types, or drops them).
std::vector<std::string> accepted_types(WebKitFileChooserRequest* request) {
    std::vector<std::string> types;
    const gchar* const* given = webkit_file_chooser_request_get_mime_types(request);
    for (; given && *given; ++given) types.emplace_back(*given);
    return types;
}

// XDG's Pictures folder, or ~/Pictures where the user's folders are not set up.
std::string pictures_dir() {
    const gchar* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    if (pictures) return pictures;
    OwnedChars fallback(g_build_filename(g_get_home_dir(), "Pictures", nullptr));
    return fallback.get();
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<OpenChoice> choice(static_cast<OpenChoice*>(data));
    if (response != GTK_RESPONSE_ACCEPT) {
        webkit_file_chooser_request_cancel(choice->request.get());
        return;
    }
    GSList* chosen = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    std::vector<const gchar*> paths;
    for (GSList* node = chosen; node; node = node->next) paths.push_back(static_cast<const gchar*>(node->data));
    paths.push_back(nullptr);
    webkit_file_chooser_request_select_files(choice->request.get(), paths.data());
    g_slist_free_full(chosen, g_free);
}

gboolean on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GtkWindow* parent = GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
    auto* choice = new OpenChoice{
        retain(request),
        adopt(gtk_file_chooser_native_new(std::string(identity::product_name).c_str(), parent,
                                          GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr)),
    };
    fit_work_area(choice->chooser.get(), parent);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(choice->chooser.get());
    gtk_file_chooser_set_select_multiple(chooser, webkit_file_chooser_request_get_select_multiple(request));
    const bool images = asks_for_images(accepted_types(request));
    for (const FileKind& kind : images ? image_chooser_kinds() : file_chooser_kinds()) {
        GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser takes it
        gtk_file_filter_set_name(filter, std::string(kind.name).c_str());
        for (std::string_view pattern : kind.patterns) gtk_file_filter_add_pattern(filter, std::string(pattern).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }
    // Pictures start in the user's Pictures folder; projects where Ctrl+S puts them (GTK would start in
    // "Recent", empty on a new profile). A folder that is not there yet leaves GTK's own start.
    const std::string start = images ? pictures_dir() : downloads_dir();
    if (g_file_test(start.c_str(), G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, start.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(choice->chooser.get()), TRUE);
    g_signal_connect(choice->chooser.get(), "response", G_CALLBACK(on_response), choice);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(choice->chooser.get()));
    return TRUE;
}

}  // namespace

void choose_files_with_own_dialog(WebKitWebView* view) {
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), nullptr);
}

}  // namespace zanfora::gtk
