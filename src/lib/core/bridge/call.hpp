// One page-to-host command call and its answer, as plain data.
#pragma once

#include <string>

namespace zanfora {

struct Call {
    std::string key;           // the per-run key the injected script sent along
    std::string command;       // "greet", "window:title", ...
    std::string args_json;     // the argument object as JSON text ("" or "null" when none)
    bool bytes_payload = false;  // the page sent raw bytes instead of an argument object
    std::string origin;        // origin of the calling page, "zanfora://localhost"
    std::string window_label;  // label of the calling window, "main"
};

struct Reply {
    bool ok = false;
    std::string json;  // the value as JSON text when ok, the rejection text when not
};

}  // namespace zanfora
