#include "core/bridge/store.hpp"

#include <nlohmann/json.hpp>

#include "core/bridge/args.hpp"
#include "core/platform/saved_copy.hpp"

namespace zanfora {
namespace {

using Json = nlohmann::json;

Reply ok(const Json& value) { return Reply{true, value.dump(-1, ' ', false, Json::error_handler_t::replace)}; }
Reply no_copy() { return Reply{false, "the program keeps no copy of the saved project"}; }

Json text_or_null(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

Reply store_keep_saved(const Call& call, HostServices& host) {
    ArgReader args(call);
    auto text = args.string("text");
    if (!text) return Reply{false, *args.error()};
    SavedCopy* copy = host.saved_copy();
    if (!copy) return no_copy();
    if (!copy->keep(std::move(*text))) {
        args.reject("text", "must not be empty");
        return Reply{false, *args.error()};
    }
    const CopyStatus status = copy->status();
    return ok(Json{{"failure", text_or_null(status.failure)}, {"attempts", status.attempts}});
}

Reply store_read_saved(const Call&, HostServices& host) {
    SavedCopy* copy = host.saved_copy();
    if (!copy) return no_copy();
    const SavedCopies copies = copy->read();
    return ok(Json{{"current", text_or_null(copies.current)},
                   {"previous", text_or_null(copies.previous)},
                   {"damaged", copies.damaged},
                   {"failure", text_or_null(copy->status().failure)},
                   {"attempts", copy->status().attempts}});
}

Reply store_forget_saved(const Call&, HostServices& host) {
    SavedCopy* copy = host.saved_copy();
    if (!copy) return no_copy();
    if (!copy->forget()) return Reply{false, "the program's copy of the saved project cannot be removed"};
    return ok(nullptr);
}

}  // namespace zanfora
