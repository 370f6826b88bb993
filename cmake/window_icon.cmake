# zanfora_window_icon(<out.cpp>): the 16x16 window icon as bytes in a source
# file (window_icon_png() of app.hpp); it is tiny, so a generated array is
# simpler than a blob.
function(zanfora_window_icon out)
  set(icon "${CMAKE_SOURCE_DIR}/icons/zanfora-16.png")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${icon}")
  file(READ "${icon}" icon_hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," icon_bytes "${icon_hex}")
  file(CONFIGURE OUTPUT "${out}" CONTENT [[
// Generated from icons/zanfora-16.png by cmake/window_icon.cmake.
#include "app.hpp"

namespace zanfora {
namespace {
constexpr std::uint8_t kIcon[] = {@icon_bytes@};
}
std::span<const std::uint8_t> window_icon_png() { return kIcon; }
}  // namespace zanfora
]] @ONLY)
endfunction()
