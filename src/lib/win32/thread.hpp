#pragma once

#include <cstddef>
#include <functional>

namespace zanfora::win32 {

// Runs `work` on a new thread named `name` whose stack reservation is exactly
// `stack_bytes`, and waits for it; false when no such thread can be made.
bool run_joined_thread(const char* name, std::size_t stack_bytes, std::function<void()> work);

}  // namespace zanfora::win32
