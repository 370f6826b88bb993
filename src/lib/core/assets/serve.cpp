#include "core/assets/serve.hpp"

#include "core/assets/brotli.hpp"
#include "core/assets/content_type.hpp"
#include "core/assets/resolve.hpp"
#include "core/assets/table.hpp"
#include "core/assets/utf8.hpp"
#include "core/identity.hpp"

namespace zanfora {

namespace {
constexpr std::string_view kFramePolicy = "frame-src 'self'";

Response failure(int status) {
    return Response{status, {{"Access-Control-Allow-Origin", std::string(identity::origin)}}, {}};
}
}  // namespace

Response serve(std::string_view url) {
    const auto resolved = resolve(url);
    if (!resolved) return failure(404);
    const auto stored = find_asset(resolved->key);
    auto body = stored ? brotli_decompress(*stored) : std::nullopt;
    if (!body) return failure(500);
    if (resolved->key.ends_with(".html")) *body = utf8_make_valid(*body);

    const std::string type(content_type(resolved->requested_path, *body));
    Response response{200,
                      {{"Access-Control-Allow-Origin", std::string(identity::origin)}, {"Content-Type", type}},
                      std::move(*body)};
    // The editor has no frames: a frame of any other origin would see the
    // bridge's handler, and one to a web, mail or phone address would reach the
    // system's handler without the user asking. The engine refuses such frames
    // before they load.
    if (type.starts_with("text/html")) response.headers.emplace_back("Content-Security-Policy", std::string(kFramePolicy));
    return response;
}

}  // namespace zanfora
