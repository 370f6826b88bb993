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
    // The host's copy of the saved record, once the profile folder is known.
    void keep_copy_in(SavedCopy* copy) noexcept { saved_copy_ = copy; }

    std::string window_title() override;
    InnerSize window_inner_size() override;
    bool window_is_maximized() override;
    void window_toggle_maximize() override;
    void window_close() override;
    Failure open_url(const std::string& url) override;
    Failure reveal_item(const std::string& path) override;
    SavedCopy* saved_copy() override { return saved_copy_; }

private:
    GtkWindow* window_ = nullptr;
    SavedCopy* saved_copy_ = nullptr;
};

}  // namespace zanfora::gtk
