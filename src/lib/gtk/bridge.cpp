#include "gtk/bridge.hpp"

#include "core/bridge/args.hpp"
#include "gtk/handles.hpp"

#include <memory>

namespace zanfora::gtk {
namespace {

constexpr const char* kHandlerName = "zanfora";

struct Link {
    const Bridge* bridge;
    WebKitWebView* view;
    std::string window_label;
};

std::string json_quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// The whole string, NULs included: as a C string "greet\0evil" would read as "greet".
std::string string_property(JSCValue* message, const char* name) {
    auto value = adopt(jsc_value_object_get_property(message, name));
    if (!value || !jsc_value_is_string(value.get())) return {};
    OwnedBytes bytes(jsc_value_to_string_as_bytes(value.get()));
    if (!bytes) return {};
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    return data ? std::string(data, size) : std::string();
}

// The origin of the page the view shows now: the message itself carries no
// trustworthy sender.
std::string current_origin(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    GUri* parsed = uri ? g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr) : nullptr;
    if (!parsed) return "null";
    std::string origin = "null";
    if (const char* host = g_uri_get_host(parsed); host && *host) {
        origin = std::string(g_uri_get_scheme(parsed)) + "://" + host;
        if (const int port = g_uri_get_port(parsed); port > 0) origin += ":" + std::to_string(port);
    }
    g_uri_unref(parsed);
    return origin;
}

Call read_call(JSCValue* message, const Link& link) {
    Call call;
    call.origin = current_origin(link.view);
    call.window_label = link.window_label;
    if (!jsc_value_is_object(message)) return call;
    call.key = string_property(message, "key");
    call.command = string_property(message, "cmd");
    auto bytes = adopt(jsc_value_object_get_property(message, "bytes"));
    call.bytes_payload = bytes && jsc_value_to_boolean(bytes.get());
    // The injected script sends the arguments as JSON text made in the page: a value nested
    // thousands of levels deep never reaches the view's own message serialiser, which takes the
    // web process down with it. The text gets every check of the core bridge.
    call.args_json = string_property(message, "args");
    return call;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
    const auto& link = *static_cast<const Link*>(data);
    const Reply answer = link.bridge->dispatch(read_call(message, link));
    if (!answer.ok) {
        webkit_script_message_reply_return_error_message(reply, answer.json.c_str());
        return TRUE;
    }
    JSCContext* js = jsc_value_get_context(message);
    auto value = adopt(answer.json.empty() ? jsc_value_new_null(js)
                                           : jsc_value_new_from_json(js, answer.json.c_str()));
    webkit_script_message_reply_return_value(reply, value.get());
    return TRUE;
}

}  // namespace

std::string host_interface_script(std::string_view key) {
    // Everything the script uses is taken when it runs, before any page script: a page that later
    // replaces JSON.stringify, Promise or the handler's postMessage reaches neither the key nor the
    // call. ArrayBuffers and typed arrays are not JSON, so only the fact is sent. JSON.stringify
    // throws RangeError where a value nests deeper than the engine's stack: refused as the host
    // refuses text nested too deep.
    return R"JS((() => {
  const channel = window.webkit.messageHandlers.)JS" +
           std::string(kHandlerName) + R"JS(;
  const key = )JS" + json_quoted(key) + R"JS(;
  const post = channel.postMessage;
  const { apply } = Reflect;
  const { stringify } = JSON;
  const reject = Promise.reject.bind(Promise);
  const Bytes = ArrayBuffer;
  const { isView } = ArrayBuffer;
  const Refusal = Error;
  const Overflow = RangeError;
  const tooDeep = (cmd) => )JS" + json_quoted(kInvalidArgsOpen) + R"JS( + cmd + )JS" +
           json_quoted(std::string(kInvalidArgsClose) + too_deep_reason()) + R"JS(;
  const invoke = (cmd, args) => {
    const name = String(cmd);
    const bytes = args instanceof Bytes || isView(args);
    let text = null;
    if (!bytes && args !== undefined) {
      try {
        text = stringify(args) ?? null;
      } catch (error) {
        return reject(error instanceof Overflow ? new Refusal(tooDeep(name)) : error);
      }
    }
    return apply(post, channel, [{ key, cmd: name, args: text, bytes }]);
  };
  Object.defineProperty(window, '__HOST__', {
    value: Object.freeze({ invoke }), writable: false, configurable: false, enumerable: false,
  });
})();
)JS";
}

void connect_bridge(WebKitUserContentManager* content, WebKitWebView* view, const Bridge& bridge,
                    std::string window_label) {
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);
    auto* link = new Link{&bridge, view, std::move(window_label)};
    g_signal_connect_data(content, "script-message-with-reply-received::zanfora", G_CALLBACK(on_message), link,
                          [](gpointer p, GClosure*) { delete static_cast<Link*>(p); }, GConnectFlags{});
}

}  // namespace zanfora::gtk
