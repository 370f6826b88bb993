#pragma once

#include <string_view>

namespace zanfora {

enum class Navigation {
    Allow,     // the app origin, data:, blob:, about:blank (downloads need data: and blob:)
    External,  // hand to the system's handler instead: other http, https, mailto, tel
    Refuse,    // anything else
};

// What the main frame does with a navigation or a new-window request to `uri`.
Navigation navigation_policy(std::string_view uri);

}  // namespace zanfora
