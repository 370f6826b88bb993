#include "core/bridge/args.hpp"

#include <limits>

namespace zanfora {

namespace {

// How a JSON value is named in a type mismatch: "integer `5`", "string \"x\"", ...
std::string describe(const nlohmann::json& v) {
    using T = nlohmann::json::value_t;
    switch (v.type()) {
        case T::null: return "null";
        case T::boolean: return "boolean `" + v.dump() + "`";
        case T::number_integer:
        case T::number_unsigned: return "integer `" + v.dump() + "`";
        case T::number_float: return "floating point `" + v.dump() + "`";
        case T::string: return "string " + v.dump();
        case T::array: return "sequence";
        case T::object: return "map";
        default: return "bytes";
    }
}

nlohmann::json parse_args(const std::string& text) {
    // Not an object (or not JSON at all): every key reads as missing.
    auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

}  // namespace

ArgReader::ArgReader(const Call& call)
    : command_(call.command), bytes_payload_(call.bytes_payload),
      args_(call.bytes_payload ? nlohmann::json::object() : parse_args(call.args_json)) {}

const nlohmann::json* ArgReader::find(std::string_view key) {
    if (error_) return nullptr;
    if (bytes_payload_) {
        error_ = "command " + command_ + " expected a value for key " + std::string(key) +
                 " but the IPC call used a bytes payload";
        return nullptr;
    }
    const auto it = args_.find(key);
    if (it == args_.end()) {
        error_ = "command " + command_ + " missing required key " + std::string(key);
        return nullptr;
    }
    return &*it;
}

void ArgReader::invalid(std::string_view key, const std::string& description) {
    if (!error_) error_ = "invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + description;
}

void ArgReader::reject(std::string_view key, std::string_view why) { invalid(key, std::string(why)); }

std::optional<std::string> ArgReader::string(std::string_view key) {
    const nlohmann::json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        invalid(key, "invalid type: " + describe(*v) + ", expected a string");
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<std::uint32_t> ArgReader::u32(std::string_view key) {
    const nlohmann::json* v = find(key);
    if (!v) return std::nullopt;
    const bool in_range =
        (v->is_number_unsigned() && v->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) ||
        (v->is_number_integer() && v->get<std::int64_t>() >= 0 &&
         v->get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max());
    if (in_range) return static_cast<std::uint32_t>(v->get<std::uint64_t>());
    if (v->is_number_integer()) {
        invalid(key, "invalid value: " + describe(*v) + ", expected u32");
    } else {
        invalid(key, "invalid type: " + describe(*v) + ", expected u32");
    }
    return std::nullopt;
}

}  // namespace zanfora
