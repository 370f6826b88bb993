// The GTK 3 + WebKitGTK 4.1 backend: the main window with its web view.
#include "app.hpp"

#include "core/identity.hpp"
#include "core/platform/profile.hpp"
#include "core/platform/safe_write.hpp"
#include "gtk/appearance.hpp"
#include "gtk/bridge.hpp"
#include "gtk/browser_input.hpp"
#include "gtk/colour_chooser.hpp"
#include "gtk/context_menu.hpp"
#include "gtk/dialogs.hpp"
#include "gtk/fatal.hpp"
#include "gtk/file_chooser.hpp"
#include "gtk/downloads.hpp"
#include "gtk/drop.hpp"
#include "gtk/paste.hpp"
#include "gtk/handles.hpp"
#include "gtk/instance.hpp"
#include "gtk/interface_font.hpp"
#include "gtk/notice.hpp"
#include "gtk/recovery.hpp"
#include "gtk/opener.hpp"
#include "gtk/sandbox.hpp"
#include "gtk/saved_copy.hpp"
#include "gtk/scheme.hpp"
#include "gtk/services.hpp"
#include "gtk/thread.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstring>
#include <variant>

namespace zanfora::gtk {
namespace {

#ifdef ZANFORA_AUTOMATION
constexpr bool kAutomation = true;
#else
constexpr bool kAutomation = false;
#endif

std::string str(std::string_view text) { return std::string(text); }

struct ProfileDirs {
    std::string data;
    std::string cache;
};

// The web view keeps local storage (and with it the saved project) here.
std::variant<ProfileDirs, std::string> make_profile_dirs() {
    ProfileDirs dirs{profile_dir(g_get_user_data_dir()), profile_dir(g_get_user_cache_dir())};
    // Found out now, not at the first lost edit: the web view would start and store nothing.
    if (const auto unusable = check_writable_folder(dirs.data))
        return "the profile folder cannot be used: " + unusable->reason;
    return dirs;
}

Owned<GdkPixbuf> decode_icon(std::span<const std::uint8_t> png, std::string& failure) {
    auto loader = adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    ErrorSlot error;
    if (!loader || !gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), error.out()) ||
        !gdk_pixbuf_loader_close(loader.get(), error.out())) {
        failure = std::string("cannot decode the window icon: ") + error.message();
        return nullptr;
    }
    return retain(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

class GtkBackend final : public Backend {
public:
    ~GtkBackend() override {
        if (window_) gtk_widget_destroy(window_);
    }

    bool run_joined_thread(const char* name, std::size_t stack_bytes, std::function<void()> work) override {
        return gtk::run_joined_thread(name, stack_bytes, std::move(work));
    }

    std::string host_interface_script(const std::string& key) const override {
        return gtk::host_interface_script(key);
    }

    HostServices& services() override { return services_; }

    Failure init() override {
        g_set_prgname("zanfora");
        g_set_application_name(str(identity::product_name).c_str());
        if (!gtk_init_check(nullptr, nullptr)) return std::string("cannot open a display");
        return std::nullopt;
    }

    std::variant<bool, std::string> claim_profile() override {
        auto dirs = make_profile_dirs();
        if (auto* error = std::get_if<std::string>(&dirs)) return *error;
        profile_ = std::get<ProfileDirs>(std::move(dirs));
        instance_.on_raise([this] {
            if (window_) gtk_window_present(GTK_WINDOW(window_));
        });
        auto claim = instance_.claim(profile_.data);
        if (auto* error = std::get_if<std::string>(&claim)) return *error;
        if (std::get<ProfileClaim>(claim) != ProfileClaim::Ours) return false;
        // Only the run that holds the profile writes the copy.
        host_copy_ = std::make_unique<HostCopy>(profile_.data);
        services_.keep_copy_in(&host_copy_->copy());
        return true;
    }

    void tell_fatal(const std::string& text) override { show_fatal_dialog(text); }

    Failure open_main_window(const AppContext& context, const Bridge& bridge) override {
        std::string failure;
        Owned<GdkPixbuf> icon = decode_icon(context.window_icon_png, failure);
        if (!icon) return failure;
        const ProfileDirs& profile = profile_;
        // Not fatal: without it only Japanese texts of the dialogs and menu lists lack glyphs.
        if (Failure no_font = add_interface_font(profile.cache))
            g_printerr("zanfora: the dialogs go without the packed Japanese face: %s\n", no_font->c_str());

        auto data_manager = adopt(webkit_website_data_manager_new("base-data-directory", profile.data.c_str(),
                                                                  "base-cache-directory", profile.cache.c_str(),
                                                                  nullptr));
        appearance_ = std::make_unique<Appearance>(gtk_settings_get_default());
        web_context_ = adopt(webkit_web_context_new_with_website_data_manager(data_manager.get()));
        // Said, never silently dropped: without bubblewrap the web process would not start at all.
        const Failure unsandboxed = enable_web_sandbox(web_context_.get());
        if (unsandboxed) g_printerr("zanfora: the web content runs without its sandbox: %s\n", unsandboxed->c_str());
        register_app_scheme(web_context_.get());

        auto content = adopt(webkit_user_content_manager_new());
        for (const std::string& script : context.page_scripts) {
            WebKitUserScript* user_script =
                webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
            webkit_user_content_manager_add_script(content.get(), user_script);
            webkit_user_script_unref(user_script);
        }

        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWindow* window = GTK_WINDOW(window_);
        gtk_window_set_title(window, str(identity::window_title).c_str());
        gtk_window_set_default_size(window, identity::window_width, identity::window_height);
        gtk_window_set_icon(window, icon.get());
        g_signal_connect(window_, "destroy", G_CALLBACK(on_window_destroyed), this);

        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                             "user-content-manager", content.get(),
                                             "is-controlled-by-automation", kAutomation, nullptr));
        // The page is one static layout around two canvases: compositing it through GL buys nothing
        // and costs the web process about 80 MB and every preview draw about half its time (WebGL
        // itself still renders through Mesa).
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view_),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        connect_bridge(content.get(), view_, bridge, str(identity::window_label));
        host_copy_->attach(view_);
        keep_on_app_origin(view_);
        run_colour_choosers(view_);
        keep_editing_menu_only(view_);
        refuse_browser_input(window, view_);
        choose_files_with_own_dialog(view_);
        take_file_drops(view_);
        hand_pasted_pictures(window, view_);
        // The automation build may leave questions to the web view, whose dialogs the driver's alert
        // commands answer (they cannot see the program's own).
        if (!(kAutomation && g_getenv("ZANFORA_DRIVER_DIALOGS"))) ask_with_own_dialogs(view_, window);
        // The driver ends a session by closing the view. In the application only the user closes the
        // window: a page's window.close() must not end the program.
        if (kAutomation) g_signal_connect_swapped(view_, "close", G_CALLBACK(gtk_widget_destroy), window_);

        notice_ = std::make_unique<Notice>();
        GtkWidget* overlay = gtk_overlay_new();
        gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view_));
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), notice_->widget());
        gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), notice_->widget(), TRUE);
        gtk_container_add(GTK_CONTAINER(window_), overlay);
        handle_downloads(web_context_.get(), *notice_);
        reload_after_crash(view_, *notice_);
        if (unsandboxed) notice_->show("The web content runs without its sandbox: " + *unsandboxed);
        if (kAutomation) allow_automation();

        services_.attach(window);
        gtk_widget_show_all(window_);
        gtk_widget_grab_focus(GTK_WIDGET(view_));
        gtk_window_present(window);
        webkit_web_view_load_uri(view_, str(identity::start_url).c_str());
        return std::nullopt;
    }

    int run_event_loop() override {
        gtk_main();
        return 0;
    }

private:
    static void on_window_destroyed(GtkWidget*, gpointer self) {
        auto* backend = static_cast<GtkBackend*>(self);
        backend->window_ = nullptr;
        backend->view_ = nullptr;
        backend->services_.attach(nullptr);
        gtk_main_quit();
    }

    void allow_automation() {
        webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
        g_signal_connect(web_context_.get(), "automation-started", G_CALLBACK(on_automation_started), this);
    }

    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, "zanfora-automation");
        webkit_application_info_set_version(info, 1, 0, 0);
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
    }

    // The driver gets the one window's view; the app never opens another.
    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self) {
        return static_cast<GtkBackend*>(self)->view_;
    }

    ProfileDirs profile_;
    Instance instance_;               // held for the whole run: the profile lock and the bus name
    // Writes its last record when the backend goes, before the profile lock is let go: the next
    // run never reads a copy this one is still writing.
    std::unique_ptr<HostCopy> host_copy_;
    WindowServices services_;
    std::unique_ptr<Notice> notice_;  // widgets need the toolkit, so made with the window
    std::unique_ptr<Appearance> appearance_;  // the desktop's colour scheme, followed while running
    Owned<WebKitWebContext> web_context_;
    GtkWidget* window_ = nullptr;     // owned by GTK's toplevel list until destroyed
    WebKitWebView* view_ = nullptr;   // owned by the window
};

}  // namespace
}  // namespace zanfora::gtk

namespace zanfora {

std::unique_ptr<Backend> make_backend() { return std::make_unique<gtk::GtkBackend>(); }

}  // namespace zanfora
