/*
 * Turns the JSON argument text of a call into typed values, or into one rejection text. The
 * constructor parses the whole text up front; the typed readers then fetch their value through
 * find and check its type. They share error_: the first failure stays there and makes each later
 * lookup fail, so a command can read several keys in a row and test the results together.
 */
#include "core/bridge/args.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <variant>

namespace zanfora {

namespace {

constexpr std::string_view kNotText = "the arguments are not valid text";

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

// How deep the brackets of a JSON text nest, counted without parsing (so
// without recursion), stopping as soon as `limit` is passed.
std::size_t nesting_depth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        // Brackets inside a string do not count, and an escaped quote does not end one: [["]["]]
        // has depth 2.
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket with nothing open is skipped, since depth is unsigned and would
            // wrap; the parser reports such text later.
            --depth;
        }
    }
    return deepest;
}

// The argument object, or why there is none to read. Text that is JSON but
// not an object leaves every key missing.
std::variant<nlohmann::json, std::string> parse_args(const std::string& text) {
    if (nesting_depth(text, kMaxArgsDepth) > kMaxArgsDepth)
        return too_deep_reason();
    try {
        auto parsed = nlohmann::json::parse(text);
        if (parsed.is_object()) return parsed;
    } catch (const nlohmann::json::exception& error) {  // parse_error, and out_of_range for 1e999999
        const std::string_view what = error.what();
        if (what.find("surrogate") != std::string_view::npos) return std::string(kNotText) + " (a lone surrogate)";
        if (what.find("UTF-8") != std::string_view::npos) return std::string(kNotText) + " (not UTF-8)";
        // Empty text also fails to parse, but it stands for a call without arguments and falls
        // through to the empty object. The text "null" parses and gets there as a value that is no
        // object.
        if (!text.empty() && text != "null") return std::string("the arguments are not JSON");
    }
    return nlohmann::json::object();
}

}  // namespace

std::string too_deep_reason() {
    return "the arguments are nested more than " + std::to_string(kMaxArgsDepth) + " levels deep";
}

ArgReader::ArgReader(const Call& call) : command_(call.command), bytes_payload_(call.bytes_payload) {
    // A bytes payload is no error yet: find reports it once a key is asked for.
    if (bytes_payload_) return;
    auto parsed = parse_args(call.args_json);
    if (auto* why = std::get_if<std::string>(&parsed)) {
        error_ = std::string(kInvalidArgsOpen) + command_ + std::string(kInvalidArgsClose) + *why;
        return;
    }
    args_ = std::move(std::get<nlohmann::json>(parsed));  // moved: a copy would recurse
}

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

bool ArgReader::has(std::string_view key) const {
    // A key whose value is null counts as given, so a reader called next rejects it by type.
    return !error_ && !bytes_payload_ && args_.is_object() && args_.contains(key);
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
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for both
    // kinds. The bounds are tested at 64 bits before narrowing, so 4294967296 is refused instead
    // of becoming 0.
    const bool in_range =
        (v->is_number_unsigned() && v->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) ||
        (v->is_number_integer() && v->get<std::int64_t>() >= 0 &&
         v->get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max());
    if (in_range) return static_cast<std::uint32_t>(v->get<std::uint64_t>());
    // A whole number out of range is a wrong value, anything else a wrong type: -1 gives "invalid
    // value: integer `-1`", while 5.0 gives "invalid type: floating point `5.0`".
    if (v->is_number_integer()) {
        invalid(key, "invalid value: " + describe(*v) + ", expected u32");
    } else {
        invalid(key, "invalid type: " + describe(*v) + ", expected u32");
    }
    return std::nullopt;
}

}  // namespace zanfora
