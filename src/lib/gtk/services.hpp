// The platform side of the bridge's commands, for the main window.
#pragma once

#include "core/bridge/host_services.hpp"

#include <gtk/gtk.h>

namespace zanfora::gtk {

class WindowServices final : public HostServices {
public:
    // The bridge exists before the window; window queries answer from the
    // window once it is attached.
    void attach(GtkWindow* window) noexcept { window_ = window; }

    std::string window_title() override;
    InnerSize window_inner_size() override;
    bool window_is_maximized() override;
    void window_toggle_maximize() override;
    void window_close() override;
    Failure open_url(const std::string& url) override;
    Failure reveal_item(const std::string& path) override;

private:
    GtkWindow* window_ = nullptr;
};

}  // namespace zanfora::gtk
