// The host's copy of the saved record (core/platform/saved_copy.hpp) on the toolkit's side: its
// outcomes are moved from the writing thread to the main loop and told to the page.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "core/platform/saved_copy.hpp"

namespace zanfora::gtk {

class HostCopy {
public:
    explicit HostCopy(std::string dir);
    ~HostCopy();
    HostCopy(const HostCopy&) = delete;
    HostCopy& operator=(const HostCopy&) = delete;

    SavedCopy& copy() { return *copy_; }
    // The view whose page hears the outcomes; held weakly.
    void attach(WebKitWebView* view);
    // On the main loop: the page hears `status` (saved_copy_script).
    void tell_page(const CopyStatus& status);

private:
    WebKitWebView* view_ = nullptr;
    std::unique_ptr<SavedCopy> copy_;
};

}  // namespace zanfora::gtk
