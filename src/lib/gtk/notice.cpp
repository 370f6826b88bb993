/*
 * Shows one message at a time in a label inside a revealer and slides it away after six seconds.
 * Each show() replaces the text, reveals it and starts a fresh timeout, whose callback hides it
 * again. The two share timer_, which is non-zero only while a timeout is pending.
 */
#include "gtk/notice.hpp"

namespace zanfora::gtk {
namespace {

constexpr guint kShownSeconds = 6;

constexpr const char* kStyle =
    ".zanfora-notice { background-color: rgba(24, 24, 27, 0.92); color: #f4f4f5;"
    " border-radius: 6px; padding: 8px 14px; margin: 16px; }";

}  // namespace

Notice::Notice()
    : revealer_(gtk_revealer_new()), label_(gtk_label_new(nullptr)) {
    // Sinking the floating reference makes it ours, so the revealer outlives its removal from a
    // container; the label lives as its child.
    g_object_ref_sink(revealer_);
    gtk_revealer_set_transition_type(GTK_REVEALER(revealer_), GTK_REVEALER_TRANSITION_TYPE_SLIDE_UP);
    gtk_widget_set_halign(revealer_, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(revealer_, GTK_ALIGN_END);

    gtk_label_set_line_wrap(GTK_LABEL(label_), TRUE);
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kStyle, -1, nullptr);
    GtkStyleContext* style = gtk_widget_get_style_context(label_);
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_style_context_add_class(style, "zanfora-notice");
    g_object_unref(css);

    gtk_container_add(GTK_CONTAINER(revealer_), label_);
}

Notice::~Notice() {
    // The pending timeout holds a bare `this`.
    if (timer_) g_source_remove(timer_);
    g_object_unref(revealer_);
}

void Notice::show(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(label_), text.c_str());
    gtk_widget_show_all(revealer_);
    gtk_revealer_set_reveal_child(GTK_REVEALER(revealer_), TRUE);
    // Otherwise a message shown 4 s after another would vanish after 2 s, with the first one's
    // timer.
    if (timer_) g_source_remove(timer_);
    timer_ = g_timeout_add_seconds(kShownSeconds, on_timeout, this);
}

gboolean Notice::on_timeout(gpointer self) {
    auto* notice = static_cast<Notice*>(self);
    // The source ends with this return, so its id must not be removed later.
    notice->timer_ = 0;
    gtk_revealer_set_reveal_child(GTK_REVEALER(notice->revealer_), FALSE);
    return G_SOURCE_REMOVE;
}

}  // namespace zanfora::gtk
