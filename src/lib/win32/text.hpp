// UTF-8 (the core's text) to UTF-16 (Windows' text) and back: the core's, which its Windows file
// code shares.
#pragma once

#include "core/text/utf16.hpp"

namespace zanfora::win32 {

using zanfora::narrow;
using zanfora::wide;

}  // namespace zanfora::win32
