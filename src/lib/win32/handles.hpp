// Ownership of Windows handles and COM references: each released exactly once.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace zanfora::win32 {

// A kernel handle (file, process, thread, event) closed with CloseHandle.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(HANDLE handle = nullptr) {
        if (handle_) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

// Memory the shell or COM hands over to be freed with CoTaskMemFree.
template <typename T>
class TaskMem {
public:
    TaskMem() = default;
    TaskMem(const TaskMem&) = delete;
    TaskMem& operator=(const TaskMem&) = delete;
    ~TaskMem() { CoTaskMemFree(p_); }
    T** out() {
        CoTaskMemFree(p_);
        p_ = nullptr;
        return &p_;
    }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

// One counted reference to a COM object.
template <typename T>
class Com {
public:
    Com() = default;
    Com(std::nullptr_t) {}
    // Takes a reference the caller already holds (an out-parameter's).
    static Com adopt(T* p) {
        Com c;
        c.p_ = p;
        return c;
    }
    // Adds a reference of its own to a borrowed pointer.
    static Com borrow(T* p) {
        if (p) p->AddRef();
        return adopt(p);
    }
    Com(const Com& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    Com(Com&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Com& operator=(Com other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Com() {
        if (p_) p_->Release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For an out-parameter: what was held is released first.
    T** out() {
        *this = Com();
        return &p_;
    }
    // Another interface of the same object, or an empty one.
    template <typename U>
    Com<U> query(const IID& iid) const {
        Com<U> other;
        if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(other.out()));
        return other;
    }

private:
    T* p_ = nullptr;
};

}  // namespace zanfora::win32
