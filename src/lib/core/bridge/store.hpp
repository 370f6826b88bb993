// The store commands: the page's saved record kept by the host as well (core/platform/saved_copy.hpp).
#pragma once

#include "core/bridge/call.hpp"
#include "core/bridge/host_services.hpp"

namespace zanfora {

Reply store_keep_saved(const Call& call, HostServices& host);
Reply store_read_saved(const Call& call, HostServices& host);
Reply store_forget_saved(const Call& call, HostServices& host);

}  // namespace zanfora
