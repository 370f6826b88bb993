#pragma once

#include <optional>
#include <string_view>

namespace zanfora {

// The type the body's leading bytes announce (HTML/XML markup, fonts,
// images, a few archives and executables), if any.
std::optional<std::string_view> sniff_content_type(std::string_view body);

// The type named by the text after the path's last ".".
std::string_view content_type_for_extension(std::string_view requested_path);

// Signature first (not for ".svg", and a "text/plain" guess is ignored),
// then the extension.
std::string_view content_type(std::string_view requested_path, std::string_view body);

}  // namespace zanfora
