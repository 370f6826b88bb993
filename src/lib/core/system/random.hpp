// The operating system's random source.
#pragma once

#include <cstddef>

namespace zanfora {

// Fills `bytes` completely; false when the source cannot be read.
bool fill_random(unsigned char* bytes, std::size_t count);

}  // namespace zanfora
