// Owning wrappers for the GLib/GObject handles the backend holds, so that every
// early return releases what it took.
#pragma once

#include <glib-object.h>

#include <memory>

namespace zanfora::gtk {

struct GObjectUnref {
    void operator()(gpointer p) const noexcept { if (p) g_object_unref(p); }
};
template <class T>
using Owned = std::unique_ptr<T, GObjectUnref>;

// Takes a reference the caller already owns (a *_new result).
template <class T>
Owned<T> adopt(T* p) noexcept { return Owned<T>(p); }

// Adds a reference to a borrowed object.
template <class T>
Owned<T> retain(T* p) noexcept { return Owned<T>(p ? static_cast<T*>(g_object_ref(p)) : nullptr); }

struct GFree {
    void operator()(gpointer p) const noexcept { g_free(p); }
};
using OwnedChars = std::unique_ptr<gchar, GFree>;

struct GBytesUnref {
    void operator()(GBytes* b) const noexcept { if (b) g_bytes_unref(b); }
};
using OwnedBytes = std::unique_ptr<GBytes, GBytesUnref>;

// Collects a GError from a GLib call: `call(..., err.out())`.
class ErrorSlot {
public:
    ErrorSlot() = default;
    ErrorSlot(const ErrorSlot&) = delete;
    ErrorSlot& operator=(const ErrorSlot&) = delete;
    GError** out() noexcept { return &raw_; }
    ~ErrorSlot() { if (raw_) g_error_free(raw_); }
    explicit operator bool() const noexcept { return raw_ != nullptr; }
    const char* message() const noexcept { return raw_ ? raw_->message : ""; }
private:
    GError* raw_ = nullptr;
};

}  // namespace zanfora::gtk
