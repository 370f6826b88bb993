// What the page hears of the host's colour dialog. The page's colour pickers expect what a browser's own
// picker raises: "input" while a colour is being chosen and one "change" when the chooser closes with a
// new colour. WebKitGTK's built-in dialog commits every step (and the return to the old colour on
// Cancel) as both, so the host runs the dialog itself and reports its life to the page instead.
#pragma once

#include <optional>
#include <string>

namespace zanfora {

// The DOM event the page listens for on `window`; its detail is {phase, colour}.
inline constexpr const char* kColourChooserEvent = "hostcolourchooser";

enum class ChooserPhase { Open, Value, Close };

// "#" and six lower-case hex digits from channels in 0..1 (clamped, rounded to the nearest level).
std::string colour_hex(double red, double green, double blue);

// The script that tells the page one step of the dialog's life: its opening colour, each colour it
// shows while open, and its close with the chosen colour or, cancelled, with none (null).
std::string colour_chooser_script(ChooserPhase phase, const std::optional<std::string>& colour);

}  // namespace zanfora
