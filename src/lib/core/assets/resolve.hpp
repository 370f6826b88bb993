// From a request URL of the app origin to the table key that answers it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zanfora {

struct Resolved {
    std::string key;             // the key found, "/index.html"
    std::string requested_path;  // the decoded path without its leading "/", decides the content type
};

using KeyExists = std::function<bool(std::string_view key)>;

// The decoded request path: query and fragment cut, origin removed, one
// trailing "/" removed, percent-decoded (bad UTF-8 -> U+FFFD), empty ->
// "index.html", else one leading "/" removed.
std::string requested_path(std::string_view url);

// Tries path, path + ".html", path + "/index.html", then "index.html";
// nullopt only when even the last is missing.
std::optional<Resolved> resolve(std::string_view url, const KeyExists& exists);

// Against the packed table.
std::optional<Resolved> resolve(std::string_view url);

}  // namespace zanfora
