/*
 * Takes a call from the page through the checks of key, origin and window label, then finds its
 * command in a table, applies the grants and runs the handler. Each handler gets the call and the
 * host services, reads what arguments it needs through an ArgReader and answers with a Reply, so
 * failures travel back as text. The bridge itself holds only the key and a pointer to the
 * services, and dispatch changes neither.
 */
#include "core/bridge/bridge.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <functional>
#include <memory>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/bridge/args.hpp"
#include "core/bridge/commands.hpp"
#include "core/bridge/store.hpp"
#include "core/bridge/webp.hpp"
#include "core/identity.hpp"
#include "core/platform/opener.hpp"
#include "core/system/random.hpp"
#include "core/text/base64.hpp"

namespace zanfora {

namespace {

using Json = nlohmann::json;

// The replace handler turns bytes that are not UTF-8, as a window title might hold, into U+FFFD;
// by default dump would throw on them.
Reply ok(const Json& value) {
    return Reply{true, value.dump(-1, ' ', false, Json::error_handler_t::replace)};
}
Reply rejected(std::string text) { return Reply{false, std::move(text)}; }
// Call this only after a reader or reject has failed: it dereferences the error, which is empty
// until then.
Reply argument_error(const ArgReader& args) { return rejected(*args.error()); }
Reply done(const Failure& failure) { return failure ? rejected(*failure) : ok(nullptr); }

// The key is a secret: compare without leaking where the first difference is.
bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered over the whole length, with no early exit at the first unequal
    // byte.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

Reply greet(const Call& call, HostServices&) {
    ArgReader args(call);
    const auto name = args.string("name");
    if (!name) return argument_error(args);
    return ok("Hello, " + *name + "! You've been greeted from C++!");
}

constexpr std::uint32_t kDefaultWebpQuality = 90;

Reply encode_webp(const Call& call, HostServices&) {
    ArgReader args(call);
    const auto width = args.u32("width");
    const auto height = args.u32("height");
    const auto rgba_text = args.string("rgba");
    // One test serves all three reads, because the reader keeps the first failure: with width and
    // rgba both missing, the answer names width.
    if (!width || !height || !rgba_text) return argument_error(args);
    const auto rgba = decode_base64(*rgba_text);
    if (!rgba) {
        args.reject("rgba", "not Base64 text");
        return argument_error(args);
    }
    // The page asks for a lower quality while it searches one that meets a size limit.
    std::uint32_t quality = kDefaultWebpQuality;
    // Asking has first keeps a call without the key from being rejected as missing a required one.
    // A quality that is given must be sound: a wrong type is refused, not replaced by the default.
    if (args.has("quality")) {
        const auto asked = args.u32("quality");
        if (!asked) return argument_error(args);
        if (*asked > 100) {
            args.reject("quality", "must be at most 100");
            return argument_error(args);
        }
        quality = *asked;
    }
    // The encoder gets a view of the decoded bytes, not a copy, so rgba has to stay alive until it
    // returns.
    auto encoded = encode_webp_rgba({reinterpret_cast<const std::uint8_t*>(rgba->data()), rgba->size()}, *width,
                                    *height, static_cast<float>(quality));
    if (const auto* error = std::get_if<WebpError>(&encoded)) return rejected("encode_webp: " + error->message);
    return ok(encode_base64(std::get<std::string>(encoded)));
}

Reply open_url(const Call& call, HostServices& host) {
    ArgReader args(call);
    const auto url = args.string("url");
    if (!url) return argument_error(args);
    // The filter has to run before the host call, since the host's open_url expects a URL that has
    // already passed it.
    if (!opener_allows(*url)) return rejected("Not allowed to open url " + *url);
    return done(host.open_url(*url));
}

Reply reveal_item(const Call& call, HostServices& host) {
    ArgReader args(call);
    const auto path = args.string("path");
    if (!path) return argument_error(args);
    return done(host.reveal_item(*path));
}

using Handler = std::function<Reply(const Call&, HostServices&)>;

struct Command {
    std::string_view name;
    bool shell;  // shell commands need a grant; app commands do not
    Handler run;
};

// Built on the first call and kept for the rest of the run. A shell command added here must also
// be named in one of the grant lists, or dispatch refuses it.
const std::vector<Command>& command_table() {
    namespace c = commands;
    static const std::vector<Command> table{
        {c::greet, false, greet},
        {c::encode_webp, false, encode_webp},
        {c::app_name, true, [](const Call&, HostServices&) { return ok(identity::product_name); }},
        {c::app_version, true, [](const Call&, HostServices&) { return ok(identity::version); }},
        {c::window_title, true, [](const Call&, HostServices& h) { return ok(h.window_title()); }},
        {c::window_inner_size, true,
         [](const Call&, HostServices& h) {
             const InnerSize s = h.window_inner_size();
             return ok(Json{{"width", s.width}, {"height", s.height}});
         }},
        {c::window_is_maximized, true, [](const Call&, HostServices& h) { return ok(h.window_is_maximized()); }},
        {c::window_toggle_maximize, true,
         [](const Call&, HostServices& h) {
             h.window_toggle_maximize();
             return ok(nullptr);
         }},
        {c::window_close, true,
         [](const Call&, HostServices& h) {
             h.window_close();
             return ok(nullptr);
         }},
        {c::opener_open_url, true, open_url},
        {c::opener_reveal_item, true, reveal_item},
        {c::store_keep_saved, true, store_keep_saved},
        {c::store_read_saved, true, store_read_saved},
        {c::store_forget_saved, true, store_forget_saved},
    };
    return table;
}

bool refused_core(std::string_view name) {
    return std::find(std::begin(commands::core_refused), std::end(commands::core_refused), name) !=
           std::end(commands::core_refused);
}

// A name as the page wrote it, with control characters spelled out, so that
// "greet\0evil" can never read as "greet" in the answer either.
std::string shown_name(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

bool granted(std::string_view name) {
    const auto covers = [name](const auto& grant) {
        return std::find(grant.begin(), grant.end(), name) != grant.end();
    };
    return covers(commands::core_grant) || covers(commands::opener_grant) || covers(commands::store_grant);
}

}  // namespace

std::optional<std::string> draw_run_key() {
    unsigned char raw[32];
    if (!fill_random(raw, sizeof raw)) return std::nullopt;
    static constexpr char hex[] = "0123456789abcdef";
    std::string key;
    // Each byte gives two digits, high half first: 0xa7 becomes "a7".
    for (unsigned char b : raw) {
        key += hex[b >> 4];
        key += hex[b & 15];
    }
    return key;
}

Bridge::Bridge(HostServices& services, std::string key) : services_(&services), key_(std::move(key)) {}

std::optional<Bridge> Bridge::create(HostServices& services) {
    auto key = draw_run_key();
    if (!key) return std::nullopt;
    return Bridge(services, std::move(*key));
}

Reply Bridge::dispatch(const Call& call) const {
    // The key comes first, so a caller without it learns nothing about the origin, the window or
    // the commands.
    if (!same_key(call.key, key_)) return rejected("invalid invoke key");
    if (call.origin != identity::origin) return rejected("calls from origin " + call.origin + " are not allowed");
    if (call.window_label != identity::window_label) {
        return rejected("calls from window " + call.window_label + " are not allowed");
    }
    const auto& table = command_table();
    const auto it = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == call.command; });
    const bool known = it != table.end();
    // Two cases share this answer: a shell command in the table without a grant, such as
    // "window:close", and a name that is only on the refused list, such as "window:destroy". App
    // commands like "greet" skip the grant test. The name can be shown as it came, because it
    // equals a listed one.
    if ((known && it->shell && !granted(it->name)) || (!known && refused_core(call.command)))
        return rejected("Command " + call.command + " not allowed by ACL");
    if (!known) return rejected("Command " + shown_name(call.command) + " not found");
    // Reached only by a known command that is an app command or has a grant; the handler checks
    // its own arguments.
    return it->run(call, *services_);
}

}  // namespace zanfora
