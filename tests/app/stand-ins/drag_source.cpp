// A stand-in for a file manager's drag source, for the tests of the real program: a small window at a
// given place whose one button offers `text/uri-list` for the files named on its command line, as
// file managers offer their selection. A drag is started with the real pointer (press on the button,
// move, release); the program's window, found by its XdndAware property, takes the drop.
//
//   zanfora-test-drag-source X Y FILE...
//
// It prints "ready X Y" with the button's centre on the screen, "action copy" (or another action, or
// "none") each time the window under the pointer says what it would do with a drop, and "ended"
// when the drag is over.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Offer {
    std::vector<std::string> uris;
};

void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer offer_data) {
    const auto* offer = static_cast<const Offer*>(offer_data);
    std::vector<gchar*> uris;
    for (const std::string& uri : offer->uris) uris.push_back(const_cast<gchar*>(uri.c_str()));
    uris.push_back(nullptr);
    gtk_selection_data_set_uris(data, uris.data());
}

void on_action_changed(GdkDragContext*, GdkDragAction action, gpointer) {
    std::printf("action %s\n", action == GDK_ACTION_COPY   ? "copy"
                               : action == GDK_ACTION_MOVE ? "move"
                               : action == GDK_ACTION_LINK ? "link"
                               : action == 0               ? "none"
                                                           : "other");
    std::fflush(stdout);
}

void on_drag_begin(GtkWidget*, GdkDragContext* context, gpointer) {
    g_signal_connect(context, "action-changed", G_CALLBACK(on_action_changed), nullptr);
}

void on_drag_end(GtkWidget*, GdkDragContext*, gpointer) {
    std::printf("ended\n");
    std::fflush(stdout);
}

gboolean on_mapped(GtkWidget* button, GdkEvent*, gpointer) {
    gint x = 0;
    gint y = 0;
    gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
    GtkAllocation box;
    gtk_widget_get_allocation(button, &box);
    std::printf("ready %d %d\n", x + box.width / 2, y + box.height / 2);
    std::fflush(stdout);
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s X Y FILE...\n", argv[0]);
        return 2;
    }
    Offer offer;
    for (int i = 3; i < argc; i++) {
        GFile* file = g_file_new_for_commandline_arg(argv[i]);
        gchar* uri = g_file_get_uri(file);
        offer.uris.emplace_back(uri);
        g_free(uri);
        g_object_unref(file);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 160, 80);
    gtk_window_move(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    // The button has a window of its own with pointer events, so a press and a move start the drag.
    GtkWidget* button = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(button), gtk_label_new("files"));
    gtk_container_add(GTK_CONTAINER(window), button);
    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_uri_targets(targets, 0);
    gtk_drag_source_set(button, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_set_target_list(button, targets);
    gtk_target_list_unref(targets);
    g_signal_connect(button, "drag-data-get", G_CALLBACK(on_drag_data_get), &offer);
    g_signal_connect(button, "drag-begin", G_CALLBACK(on_drag_begin), nullptr);
    g_signal_connect(button, "drag-end", G_CALLBACK(on_drag_end), nullptr);
    g_signal_connect(button, "map-event", G_CALLBACK(on_mapped), nullptr);
    gtk_widget_add_events(button, GDK_STRUCTURE_MASK);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
