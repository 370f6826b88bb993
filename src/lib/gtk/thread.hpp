#pragma once

#include <cstddef>
#include <functional>

namespace zanfora::gtk {

// Runs `work` on a new POSIX thread named `name` with a stack of exactly
// `stack_bytes` and joins it; false when the thread cannot be created.
bool run_joined_thread(const char* name, std::size_t stack_bytes, std::function<void()> work);

}  // namespace zanfora::gtk
