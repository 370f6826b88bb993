// What the commands need from the platform; the backend implements it for
// the main window.
#pragma once

#include <optional>
#include <string>

namespace zanfora {

class SavedCopy;

// Error text, or nothing when the operation succeeded.
using Failure = std::optional<std::string>;

struct InnerSize {
    int width;   // logical pixels
    int height;
};

class HostServices {
public:
    virtual ~HostServices() = default;

    virtual std::string window_title() = 0;
    virtual InnerSize window_inner_size() = 0;
    virtual bool window_is_maximized() = 0;
    virtual void window_toggle_maximize() = 0;
    virtual void window_close() = 0;  // never granted to the page; here so the command exists

    // Hands the URL to the system's default handler (already filtered).
    virtual Failure open_url(const std::string& url) = 0;
    // Shows the file in the file manager.
    virtual Failure reveal_item(const std::string& path) = 0;

    // The host's copy of the saved record; nullptr where there is none (no profile folder yet).
    virtual SavedCopy* saved_copy() { return nullptr; }
};

}  // namespace zanfora
