// Answers one request of the app origin from the packed table.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zanfora {

struct Response {
    int status;  // 200; 404 when nothing matches, 500 when a stored entry is damaged
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// Decompresses anew on every call: the host keeps no cache of served files.
// Headers: "Access-Control-Allow-Origin" and "Content-Type", never a caching header.
Response serve(std::string_view url);

}  // namespace zanfora
