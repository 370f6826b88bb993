/*
 * Keeps a file-backed copy of the saved record and reports the outcome of its writes to the page.
 * The constructor gives the copy a callback that packs each outcome and hands it to the default
 * main context, where tell_page() runs a script in the attached view.
 */
#include "gtk/saved_copy.hpp"

namespace zanfora::gtk {
namespace {

struct Told {
    HostCopy* host;
    CopyStatus status;
};

}  // namespace

HostCopy::HostCopy(std::string dir) {
    copy_ = std::make_unique<FileSavedCopy>(std::move(dir), [this](const CopyStatus& status) {
        if (status.failure) g_printerr("zanfora: the saved project cannot be kept: %s\n", status.failure->c_str());
        // The page lives on the main loop; the writing thread only hands the outcome over.
        auto* told = new Told{this, status};
        // The destroy notify frees the Told after the callback has run, so the callback itself
        // must not delete it.
        g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT,
                                   [](gpointer data) {
                                       auto* t = static_cast<Told*>(data);
                                       t->host->tell_page(t->status);
                                       return G_SOURCE_REMOVE;
                                   },
                                   told, [](gpointer data) { delete static_cast<Told*>(data); });
    });
}

HostCopy::~HostCopy() {
    copy_.reset();  // the last writes finish before anything else goes
    attach(nullptr);
}

void HostCopy::attach(WebKitWebView* view) {
    // The old registration goes first: otherwise the old view's end would null view_ while it
    // already points at the new one. The destructor's attach(nullptr) relies on this too.
    if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    view_ = view;
    if (view_) g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void HostCopy::tell_page(const CopyStatus& status) {
    if (!view_) return;
    const std::string script = saved_copy_script(status);
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace zanfora::gtk
