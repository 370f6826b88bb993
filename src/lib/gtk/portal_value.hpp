// The settings portal's colour-scheme value as it arrives from the bus.
#pragma once

#include "core/platform/appearance.hpp"

#include <glib.h>

#include <optional>

namespace zanfora {

// A portal reply or SettingChanged value: a uint32 (0, 1, 2), possibly wrapped in
// variants (Read wraps it twice, ReadOne once). Anything else is no answer.
std::optional<ColourScheme> colour_scheme_from_portal(GVariant* value);

}  // namespace zanfora
