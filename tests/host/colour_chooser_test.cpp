/*
 * Pins down how a colour picked as three channels from 0 to 1 becomes "#rrggbb" text, and how that
 * text is put into a script that raises a window event for the page. The script is compared in
 * full, so its quoting and field order count too.
 */
#include <gtest/gtest.h>

#include "core/platform/colour_chooser.hpp"

#include <cmath>

namespace zanfora {
namespace {

TEST(ColourChooser, ChannelsBecomeSixLowerCaseHexDigits) {
    EXPECT_EQ(colour_hex(0, 0, 0), "#000000");
    EXPECT_EQ(colour_hex(1, 1, 1), "#ffffff");
    EXPECT_EQ(colour_hex(0x0f / 255.0, 0x17 / 255.0, 0x2a / 255.0), "#0f172a");
    EXPECT_EQ(colour_hex(0.5, 0.25, 0.75), "#8040bf");  // 127.5 -> 128, 63.75 -> 64, 191.25 -> 191
    // Out of range channels are clamped, -0.2 to 00 and 1.7 to ff, and NaN becomes 00.
    EXPECT_EQ(colour_hex(-0.2, 1.7, std::nan("")), "#00ff00");
}

TEST(ColourChooser, ScriptDispatchesThePhaseAndColour) {
    EXPECT_EQ(colour_chooser_script(ChooserPhase::Open, "#0f172a"),
              "window.dispatchEvent(new CustomEvent('hostcolourchooser', {detail: {phase: 'open', colour: '#0f172a'}}));");
    EXPECT_EQ(colour_chooser_script(ChooserPhase::Value, "#99c1f1"),
              "window.dispatchEvent(new CustomEvent('hostcolourchooser', {detail: {phase: 'value', colour: '#99c1f1'}}));");
    EXPECT_EQ(colour_chooser_script(ChooserPhase::Close, std::nullopt),
              "window.dispatchEvent(new CustomEvent('hostcolourchooser', {detail: {phase: 'close', colour: null}}));");
}

TEST(ColourChooser, AnythingButAColourGoesAsNull) {
    // "#12345'" has the seven characters of a real colour, so checking the length alone would let
    // its quote into the script.
    for (const char* text : {"", "#12345", "#1234567", "'); alert(1); ('", "#12345'", "red"})
        EXPECT_NE(colour_chooser_script(ChooserPhase::Close, std::string(text)).find("colour: null"), std::string::npos)
            << text;
}

}  // namespace
}  // namespace zanfora
