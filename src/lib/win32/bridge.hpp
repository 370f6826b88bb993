// The command bridge over WebView2's message channel: the page posts a call
// with `chrome.webview.postMessage`, the host answers with a message of its own.
#pragma once

#include "core/bridge/call.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zanfora::win32 {

// The script that defines `window.__HOST__.invoke(command, args) -> Promise`.
std::string host_interface_script(std::string_view key);

// The origin ("scheme://host[:port]") of a document's address; "null" for one without a host.
std::string origin_of(std::string_view uri);

// A posted message read as a call from the document at `source` in `window_label`; the id the
// answer must carry beside it. Nothing when the message is no call of the host interface.
struct PostedCall {
    std::string id;  // as JSON text, handed back as the page wrote it
    Call call;
};
std::optional<PostedCall> read_posted_call(std::string_view message_json, std::string_view source,
                                           std::string_view window_label);

// The message that settles the page's promise `id`.
std::string answer_message(const std::string& id, const Reply& reply);

}  // namespace zanfora::win32
