// Reads a call's argument object the way the page's rejections describe it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/bridge/call.hpp"

namespace zanfora {

// Arguments nested deeper than this are refused whole: the page's own calls
// nest two or three levels.
inline constexpr std::size_t kMaxArgsDepth = 64;

// A call whose arguments cannot be read is refused as
// kInvalidArgsOpen + command + kInvalidArgsClose + why; the injected page script refuses
// arguments too deep for the page's own serialiser with the same text.
inline constexpr std::string_view kInvalidArgsOpen = "invalid args for command `";
inline constexpr std::string_view kInvalidArgsClose = "`: ";
std::string too_deep_reason();

class ArgReader {
public:
    explicit ArgReader(const Call& call);

    // Each returns nullopt on failure and keeps the first failure's text.
    std::optional<std::string> string(std::string_view key);
    std::optional<std::uint32_t> u32(std::string_view key);

    // Whether an optional key was given at all (a missing required key is reported by the readers).
    bool has(std::string_view key) const;

    // A rejection of an otherwise well-typed value ("must be at least 1").
    void reject(std::string_view key, std::string_view why);

    const std::optional<std::string>& error() const { return error_; }

private:
    const nlohmann::json* find(std::string_view key);
    void invalid(std::string_view key, const std::string& description);

    std::string command_;
    bool bytes_payload_;
    nlohmann::json args_ = nlohmann::json::object();
    std::optional<std::string> error_;
};

}  // namespace zanfora
