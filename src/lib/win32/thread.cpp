#include "win32/thread.hpp"

#include "win32/handles.hpp"
#include "win32/text.hpp"

#include <windows.h>

namespace zanfora::win32 {
namespace {

struct Job {
    std::function<void()> work;
};

DWORD WINAPI start(void* data) {
    static_cast<Job*>(data)->work();
    return 0;
}

// SetThreadDescription came with Windows 10 1607: looked up, so that its
// absence costs the name only.
void name_thread(HANDLE thread, const char* name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto set = kernel ? reinterpret_cast<SetDescription>(
                            reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription")))
                      : nullptr;
    if (set) set(thread, wide(name).c_str());
}

}  // namespace

bool run_joined_thread(const char* name, std::size_t stack_bytes, std::function<void()> work) {
    Job job{std::move(work)};
    // The size is the reservation, not the first commit: the stack is the 8 MiB asked for.
    Handle thread(CreateThread(nullptr, stack_bytes, start, &job, CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION,
                               nullptr));
    if (!thread) return false;
    name_thread(thread.get(), name);
    ResumeThread(thread.get());
    WaitForSingleObject(thread.get(), INFINITE);
    return true;
}

}  // namespace zanfora::win32
