// UTF-8 (the core's text) to UTF-16 (Windows' text) and back; the Windows build only.
#pragma once

#include <string>
#include <string_view>

namespace zanfora {

std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace zanfora
