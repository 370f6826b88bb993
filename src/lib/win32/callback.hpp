// WebView2's completion and event handlers, written out by hand: GCC has no
// WRL, so each handler is a small COM object around a function.
#pragma once

#include "win32/handles.hpp"

#include <atomic>
#include <functional>
#include <utility>

namespace zanfora::win32 {

template <typename Interface, typename... Args>
class Callback final : public Interface {
public:
    using Function = std::function<HRESULT(Args...)>;

    // One reference, the caller's; the web view adds its own while it keeps the handler.
    static Com<Interface> make(const IID& iid, Function function) {
        return Com<Interface>::adopt(new Callback(iid, std::move(function)));
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, iid_) || IsEqualIID(iid, IID_IUnknown)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_ ? function_(args...) : S_OK; }

private:
    Callback(const IID& iid, Function function) : iid_(iid), function_(std::move(function)) {}
    ~Callback() = default;

    const IID& iid_;
    Function function_;
    std::atomic<ULONG> references_{1};
};

}  // namespace zanfora::win32
