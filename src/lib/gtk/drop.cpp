#include "gtk/drop.hpp"

#include "core/platform/drop.hpp"
#include "gtk/handles.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zanfora::gtk {
namespace {

GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

bool is_ours(GdkDragContext* context) {
    if (gtk_drag_get_source_widget(context)) return false;  // from this program: the page's own drag
    for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next)
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list()) return true;
    return false;
}

// One drop, read a file at a time in the order dropped, then told to the page at once. It deletes
// itself when done; the view may go meanwhile.
class DropRead {
public:
    DropRead(WebKitWebView* view, std::vector<DropEntry> entries) : view_(view), entries_(std::move(entries)) {
        g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }
    ~DropRead() {
        if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }
    DropRead(const DropRead&) = delete;
    DropRead& operator=(const DropRead&) = delete;

    // Reads the next file, or, when all are read, tells the page and ends.
    static void next(std::unique_ptr<DropRead> self) {
        while (self->files_.size() < self->entries_.size()) {
            const DropEntry& entry = self->entries_[self->files_.size()];
            DroppedFile& file = self->files_.emplace_back();
            file.name = entry.name;
            if (!entry.path) {
                file.error = "it is not a file on this computer";
                continue;
            }
            auto gfile = adopt(g_file_new_for_path(entry.path->c_str()));
            ErrorSlot error;
            auto info = adopt(g_file_query_info(gfile.get(), G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_SIZE,
                                                G_FILE_QUERY_INFO_NONE, nullptr, error.out()));
            if (!info) {
                file.error = error.message();
                continue;
            }
            file.size = static_cast<std::uint64_t>(g_file_info_get_size(info.get()));
            if (g_file_info_get_file_type(info.get()) == G_FILE_TYPE_DIRECTORY) {
                file.error = "it is a folder";
                continue;
            }
            if (file.size > kMaxDroppedFileBytes) {
                file.error = "it is larger than " + std::to_string(kMaxDroppedFileBytes >> 20) + " MB";
                continue;
            }
            g_file_load_contents_async(gfile.get(), nullptr, on_loaded, self.release());
            return;
        }
        self->tell_page();
    }

private:
    static void on_loaded(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<DropRead> self(static_cast<DropRead*>(data));
        DroppedFile& file = self->files_.back();
        gchar* contents = nullptr;
        gsize length = 0;
        ErrorSlot error;
        if (g_file_load_contents_finish(G_FILE(source), result, &contents, &length, nullptr, error.out())) {
            OwnedChars owned(contents);
            file.bytes.emplace(contents, length);
            file.size = length;
        } else {
            file.error = error.message();
        }
        next(std::move(self));
    }

    void tell_page() const {
        if (!view_) return;
        const std::string script = drop_script(files_);
        webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    }

    WebKitWebView* view_;  // weak: cleared if the view goes first
    std::vector<DropEntry> entries_;
    std::vector<DroppedFile> files_;
};

// Copy only: a file manager that is told "move" deletes its file once the drop succeeds.
gboolean on_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
    if (!is_ours(context)) return FALSE;
    const bool copies = gdk_drag_context_get_actions(context) & GDK_ACTION_COPY;
    gdk_drag_status(context, copies ? GDK_ACTION_COPY : static_cast<GdkDragAction>(0), time);
    return TRUE;
}

void on_leave(GtkWidget* view, GdkDragContext* context, guint, gpointer) {
    if (is_ours(context)) g_signal_stop_emission_by_name(view, "drag-leave");
}

gboolean on_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer) {
    if (!is_ours(context)) return FALSE;
    gtk_drag_get_data(view, context, uri_list(), time);
    return TRUE;
}

void on_data_received(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint time,
                      gpointer) {
    if (!is_ours(context)) return;
    g_signal_stop_emission_by_name(view, "drag-data-received");
    gint length = 0;
    const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
    const bool has_list = gtk_selection_data_get_target(data) == uri_list() && bytes && length > 0;
    gtk_drag_finish(context, has_list, FALSE, time);
    if (!has_list) return;
    auto entries = read_uri_list({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)});
    if (entries.empty()) return;
    DropRead::next(std::make_unique<DropRead>(WEBKIT_WEB_VIEW(view), std::move(entries)));
}

}  // namespace

// Connected before the web view's own handlers of these signals run, so that for the host's drags
// a handled motion or drop, or a stopped emission, keeps them from the web view.
void take_file_drops(WebKitWebView* view) {
    g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), nullptr);
    g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), nullptr);
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), nullptr);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data_received), nullptr);
}

}  // namespace zanfora::gtk
