#include "gtk/scheme.hpp"

#include "core/assets/serve.hpp"
#include "core/identity.hpp"
#include "gtk/handles.hpp"

#include <libsoup/soup.h>

#include <string>
#include <utility>

namespace zanfora::gtk {
namespace {

const char* reason_phrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Internal Server Error";
    }
}

// Hands the decompressed body to the stream without copying it: the GBytes owns
// the string and frees it when WebKit has read the response.
OwnedBytes bytes_owning(std::string body) {
    auto* held = new std::string(std::move(body));
    return OwnedBytes(g_bytes_new_with_free_func(
        held->data(), held->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, held));
}

void on_request(WebKitURISchemeRequest* request, gpointer) {
    Response served = serve(webkit_uri_scheme_request_get_uri(request));

    const gint64 length = static_cast<gint64>(served.body.size());
    OwnedBytes body = bytes_owning(std::move(served.body));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(body.get()));
    auto response = adopt(webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(served.status),
                                          reason_phrase(served.status));

    // WebKitGTK keeps the content type out of the page's view of the headers
    // unless it is also in the header map, so it goes in both places.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : served.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
        if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0)
            webkit_uri_scheme_response_set_content_type(response.get(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
    const std::string scheme(identity::scheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, nullptr, nullptr);
}

}  // namespace zanfora::gtk
