/*
 * Loads the start page again when the view's web process dies, and tells the user through the
 * notice. The budget kept in Recovery limits the reloads, so that a page that fails each time
 * cannot loop forever. One Recovery belongs to each signal connection.
 */
#include "gtk/recovery.hpp"

#include <chrono>
#include <memory>

#include "core/identity.hpp"
#include "core/platform/recovery.hpp"

namespace zanfora::gtk {
namespace {

struct Recovery {
    // Borrowed: the notice must outlive the connection to the view.
    Notice& notice;
    ReloadBudget budget{3, std::chrono::minutes(1)};
};

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
    // Ended on purpose (webkit_web_view_terminate_web_process): nothing to recover.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    auto* recovery = static_cast<Recovery*>(data);
    const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "stopped unexpectedly";
    // Once the budget refuses, the page stays unloaded; only the message is shown.
    if (!recovery->budget.take(ReloadBudget::Clock::now())) {
        g_printerr("zanfora: the editor page %s again; not reloading it\n", why);
        recovery->notice.show(std::string("The editor page ") + why +
                              " again and again. Your last saved project is kept; restart the program.");
        return;
    }
    g_printerr("zanfora: the editor page %s; loading it again\n", why);
    recovery->notice.show(std::string("The editor page ") + why + " and was loaded again with your last saved project.");
    webkit_web_view_load_uri(view, std::string(identity::start_url).c_str());
}

}  // namespace

void reload_after_crash(WebKitWebView* view, Notice& notice) {
    auto* recovery = new Recovery{notice};
    // The closure's destroy notify frees the Recovery when the handler is disconnected or the view
    // goes away.
    g_signal_connect_data(view, "web-process-terminated", G_CALLBACK(on_terminated), recovery,
                          [](gpointer data, GClosure*) { delete static_cast<Recovery*>(data); },
                          GConnectFlags{});
}

}  // namespace zanfora::gtk
