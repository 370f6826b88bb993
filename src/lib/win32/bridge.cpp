/*
 * Carries calls between the page and the host as JSON messages. The injected script numbers each
 * call and keeps its promise waiting; read_posted_call() turns the posted message into a Call, and
 * answer_message() builds the reply that settles the promise with the same number. The id
 * therefore has to travel through the host unchanged.
 */
#include "win32/bridge.hpp"

#include <nlohmann/json.hpp>

namespace zanfora::win32 {

using Json = nlohmann::json;

// The key goes in through dump(), which makes it a quoted and escaped JavaScript literal. A reply
// removes its entry from `pending`, so a second one with the same id is ignored. Binary arguments
// are not sent: `args` becomes null and `bytes` true.
std::string host_interface_script(std::string_view key) {
    // Answers come back as messages of their own; a page's own messages never carry `__zanforaReply`.
    return R"JS((() => {
  const channel = window.chrome && window.chrome.webview;
  if (!channel) return;
  const key = )JS" + Json(std::string(key)).dump() +
           R"JS(;
  const pending = new Map();
  let next = 0;
  channel.addEventListener('message', (event) => {
    const answer = event.data;
    if (!answer || typeof answer !== 'object' || !('__zanforaReply' in answer)) return;
    const waiting = pending.get(answer.__zanforaReply);
    if (!waiting) return;
    pending.delete(answer.__zanforaReply);
    if (answer.ok) waiting.resolve(answer.value); else waiting.reject(answer.error);
  });
  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  const invoke = (cmd, args) => new Promise((resolve, reject) => {
    const id = ++next;
    pending.set(id, { resolve, reject });
    const bytes = isBytes(args);
    channel.postMessage({ key, id, cmd: String(cmd), args: bytes || args === undefined ? null : args, bytes });
  });
  Object.defineProperty(window, '__HOST__', {
    value: Object.freeze({ invoke }), writable: false, configurable: false, enumerable: false,
  });
})();
)JS";
}

std::string origin_of(std::string_view uri) {
    const auto scheme_end = uri.find("://");
    if (scheme_end == std::string_view::npos || scheme_end == 0) return "null";
    // With no delimiter this is npos, and substr() then takes everything to the end.
    const auto host_end = uri.find_first_of("/?#", scheme_end + 3);
    std::string_view authority = uri.substr(scheme_end + 3, host_end - (scheme_end + 3));
    // Credentials are no part of an origin.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty()) return "null";
    return std::string(uri.substr(0, scheme_end + 3)) + std::string(authority);
}

std::optional<PostedCall> read_posted_call(std::string_view message_json, std::string_view source,
                                           std::string_view window_label) {
    // With exceptions off, malformed text gives a discarded value, which is_object() turns away.
    const Json message = Json::parse(message_json, nullptr, false);
    if (!message.is_object()) return std::nullopt;
    const auto id = message.find("id");
    if (id == message.end() || !id->is_number()) return std::nullopt;
    PostedCall posted{id->dump(), Call{}};
    Call& call = posted.call;
    call.origin = origin_of(source);
    call.window_label = std::string(window_label);
    // A missing or wrongly typed field does not reject the message; it leaves that part of the
    // Call at its default.
    if (const auto key = message.find("key"); key != message.end() && key->is_string()) call.key = key->get<std::string>();
    if (const auto cmd = message.find("cmd"); cmd != message.end() && cmd->is_string())
        call.command = cmd->get<std::string>();
    if (const auto bytes = message.find("bytes"); bytes != message.end()) call.bytes_payload = bytes->is_boolean() && bytes->get<bool>();
    // The replace handler keeps dump() from throwing on invalid UTF-8.
    if (const auto args = message.find("args"); args != message.end())
        call.args_json = args->dump(-1, ' ', false, Json::error_handler_t::replace);
    return posted;
}

std::string answer_message(const std::string& id, const Reply& reply) {
    const std::string head = "{\"__zanforaReply\":" + id + ",\"ok\":" + (reply.ok ? "true" : "false");
    // A successful reply's text is inserted as it stands, so it must already be valid JSON; a
    // failure's is plain text and gets quoted. Id 7 with an empty success gives
    // {"__zanforaReply":7,"ok":true,"value":null}.
    if (reply.ok) return head + ",\"value\":" + (reply.json.empty() ? "null" : reply.json) + "}";
    return head + ",\"error\":" + Json(reply.json).dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
}

}  // namespace zanfora::win32
