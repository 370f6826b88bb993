#include "core/bridge/store.hpp"

#include <nlohmann/json.hpp>

#include "core/bridge/args.hpp"
#include "core/platform/saved_copy.hpp"

#include <vector>

namespace zanfora {
namespace {

using Json = nlohmann::json;

Reply ok(const Json& value) { return Reply{true, value.dump(-1, ' ', false, Json::error_handler_t::replace)}; }
// A backend that keeps no copy (Windows without a known folder) answers so, and the page hands it nothing:
// that is no failed write.
Reply no_copy() { return ok(Json{{"kept", false}}); }

Json text_or_null(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

// The page's call is {"text": "..."} and nothing else: the literal is handed to the writing
// thread undecoded. Anything else is read the ordinary way, with its argument errors.
std::optional<std::string> text_literal(const Call& call) {
    static constexpr std::string_view head = "{\"text\":";
    const std::string& args = call.args_json;
    if (call.bytes_payload || !args.starts_with(head) || !args.ends_with("\"}") || args.size() < head.size() + 3)
        return std::nullopt;
    return args.substr(head.size(), args.size() - head.size() - 1);
}

Reply store_keep_saved(const Call& call, HostServices& host) {
    SavedCopy* copy = host.saved_copy();
    if (!copy) return no_copy();
    auto literal = text_literal(call);
    if (!literal || !copy->keep_literal(std::move(*literal))) {
        ArgReader args(call);
        auto text = args.string("text");
        if (!text) return Reply{false, *args.error()};
        if (!copy->keep(std::move(*text))) {
            args.reject("text", "must not be empty");
            return Reply{false, *args.error()};
        }
    }
    const CopyStatus status = copy->status();
    return ok(Json{{"failure", text_or_null(status.failure)}, {"attempts", status.attempts}});
}

Json info_or_null(const std::optional<CopyInfo>& info) {
    return info ? Json{{"generation", info->generation}, {"bytes", info->bytes}} : Json(nullptr);
}

// Without arguments what a start chooses by (generations and sizes, read from the files' ends);
// with {copy: "current" | "previous"} that copy's text.
Reply store_read_saved(const Call& call, HostServices& host) {
    SavedCopy* copy = host.saved_copy();
    if (!copy) return no_copy();
    const CopyStatus status = copy->status();
    if (call.args_json.empty() || call.args_json == "null" || call.args_json == "{}") {
        const CopyInfos infos = copy->peek();
        return ok(Json{{"current", info_or_null(infos.current)},
                       {"previous", info_or_null(infos.previous)},
                       {"failure", text_or_null(status.failure)},
                       {"attempts", status.attempts}});
    }
    ArgReader args(call);
    const auto which = args.string("copy");
    if (!which) return Reply{false, *args.error()};
    if (*which != "current" && *which != "previous") {
        args.reject("copy", "must be \"current\" or \"previous\"");
        return Reply{false, *args.error()};
    }
    std::vector<std::string> damaged;
    const auto text = copy->read_one(*which == "previous", damaged);
    return ok(Json{{"text", text_or_null(text)}, {"damaged", damaged}});
}

Reply store_forget_saved(const Call&, HostServices& host) {
    SavedCopy* copy = host.saved_copy();
    if (!copy) return no_copy();
    if (!copy->forget()) return Reply{false, "the program's copy of the saved project cannot be removed"};
    return ok(nullptr);
}

}  // namespace zanfora
