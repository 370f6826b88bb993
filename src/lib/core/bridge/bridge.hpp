// The host side of the command bridge: authenticates a call, checks the
// grants and runs the command.
#pragma once

#include <optional>
#include <string>

#include "core/bridge/call.hpp"
#include "core/bridge/host_services.hpp"

namespace zanfora {

// 32 random bytes from the system's random source as 64 hex digits;
// nullopt when the source cannot be read.
std::optional<std::string> draw_run_key();

class Bridge {
public:
    // `services` must outlive the bridge.
    Bridge(HostServices& services, std::string key);

    // A bridge with a freshly drawn key; nullopt when no key can be drawn.
    static std::optional<Bridge> create(HostServices& services);

    const std::string& key() const { return key_; }

    // Rejects a wrong key, another origin or another window before looking
    // the command up; then "not found", "not allowed by ACL", argument errors.
    Reply dispatch(const Call& call) const;

private:
    HostServices* services_;
    std::string key_;
};

}  // namespace zanfora
