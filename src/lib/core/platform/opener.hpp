#pragma once

#include <string_view>

namespace zanfora {

// Whether the opener may hand this URL to the system: "mailto:*", "tel:*",
// "http://*" or "https://*".
bool opener_allows(std::string_view url);

}  // namespace zanfora
