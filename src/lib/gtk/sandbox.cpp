#include "gtk/sandbox.hpp"

#include "gtk/handles.hpp"

#include <string>

namespace zanfora::gtk {
namespace {

// Where WebKit looks for bubblewrap (its build-time path on Debian).
constexpr const char* kBubblewrap = "/usr/bin/bwrap";

// A sandbox of the kinds WebKit asks for (new user, pid, network, IPC and UTS
// namespaces), running /bin/true: about 20 ms.
Failure sandbox_unavailable() {
    if (!g_file_test(kBubblewrap, G_FILE_TEST_IS_EXECUTABLE)) return std::string(kBubblewrap) + " is not installed";
    const gchar* argv[] = {kBubblewrap, "--unshare-all", "--die-with-parent", "--ro-bind", "/", "/", "--proc",
                           "/proc", "--dev", "/dev", "/bin/true", nullptr};
    gchar* err_text = nullptr;
    gint status = 0;
    ErrorSlot error;
    const gboolean ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                                      nullptr, nullptr, nullptr, &err_text, &status, error.out());
    OwnedChars err(err_text);
    if (!ran) return std::string("cannot run ") + kBubblewrap + ": " + error.message();
    if (!g_spawn_check_wait_status(status, nullptr)) {
        std::string why = err ? g_strstrip(err.get()) : "";
        return std::string(kBubblewrap) + " cannot make a sandbox here" + (why.empty() ? "" : ": " + why);
    }
    return std::nullopt;
}

}  // namespace

Failure enable_web_sandbox(WebKitWebContext* context) {
    if (Failure why = sandbox_unavailable()) return why;
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    return std::nullopt;
}

}  // namespace zanfora::gtk
