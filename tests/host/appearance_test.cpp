/*
 * Checks how the desktop's answers about light and dark become one decision. Portal values are
 * written as GVariant text, parsed by a helper and handed to the converter, while GSettings values
 * go in as plain strings. Both converters give an empty optional for what they do not recognise,
 * and the last test feeds such results, with the theme's own darkness, to prefers_dark.
 */
#include "gtk/portal_value.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using zanfora::ColourScheme;

namespace {

// Gives up its reference at the end of the scope. Copying is deleted because a copy would release
// the same reference a second time.
struct Sunk {
    explicit Sunk(GVariant* v) : value(g_variant_ref_sink(v)) {}
    ~Sunk() { g_variant_unref(value); }
    Sunk(const Sunk&) = delete;
    Sunk& operator=(const Sunk&) = delete;
    GVariant* value;
};

std::optional<ColourScheme> portal(const char* text) {
    // With no expected type given, the text decides it: "uint32 1" parses to a number and "<uint32
    // 1>" to a variant holding one.
    GVariant* parsed = g_variant_parse(nullptr, text, nullptr, nullptr, nullptr);
    if (!parsed) ADD_FAILURE() << "cannot parse " << text;
    Sunk v(parsed);
    return zanfora::colour_scheme_from_portal(v.value);
}

}  // namespace

TEST(Appearance, PortalValuesBareAndWrapped) {
    EXPECT_EQ(portal("uint32 0"), ColourScheme::NoPreference);
    EXPECT_EQ(portal("uint32 1"), ColourScheme::PreferDark);
    EXPECT_EQ(portal("uint32 2"), ColourScheme::PreferLight);
    EXPECT_EQ(portal("<uint32 1>"), ColourScheme::PreferDark);      // ReadOne
    EXPECT_EQ(portal("<<uint32 2>>"), ColourScheme::PreferLight);   // Read
    EXPECT_EQ(portal("<<<uint32 1>>>"), ColourScheme::PreferDark);
}

// Numbers above 2, other types and an empty maybe give no value. Up to three variant layers are
// unwrapped in the test above; the four here are too many.
TEST(Appearance, PortalValuesThatAreNoAnswer) {
    for (const char* text : {"uint32 3", "uint32 4294967295", "int32 1", "'prefer-dark'", "<'1'>", "(uint32 1,)",
                             "<<<<uint32 1>>>>", "@mv nothing"}) {
        EXPECT_EQ(portal(text), std::nullopt) << text;
    }
    EXPECT_EQ(zanfora::colour_scheme_from_portal(nullptr), std::nullopt);
}

// Nicks match exactly: another case or a trailing space is enough for no answer.
TEST(Appearance, GSettingsNicks) {
    EXPECT_EQ(zanfora::colour_scheme_from_gsettings("default"), ColourScheme::NoPreference);
    EXPECT_EQ(zanfora::colour_scheme_from_gsettings("prefer-dark"), ColourScheme::PreferDark);
    EXPECT_EQ(zanfora::colour_scheme_from_gsettings("prefer-light"), ColourScheme::PreferLight);
    for (const char* nick : {"", "dark", "Prefer-Dark", "prefer-dark "})
        EXPECT_EQ(zanfora::colour_scheme_from_gsettings(nick), std::nullopt) << nick;
}

TEST(Appearance, PortalRulesThenGSettingsThenTheTheme) {
    using S = std::optional<ColourScheme>;
    const S none, dflt = ColourScheme::NoPreference, dark = ColourScheme::PreferDark, light = ColourScheme::PreferLight;
    struct Case { S portal, gsettings; bool theme, dark; };
    // Columns are portal, GSettings, theme and the expected result. A portal answer of no
    // preference still shuts GSettings out: {dflt, dark, false} gives false, where {none, dark,
    // false} gives true. The theme decides when neither source leaves a preference.
    const Case cases[] = {
        {none, none, false, false}, {none, none, true, true},
        {dark, light, false, true}, {light, dark, true, false}, {dflt, dark, false, false}, {dflt, dark, true, true},
        {none, dark, false, true}, {none, light, true, false}, {none, dflt, true, true},
    };
    for (const Case& c : cases) EXPECT_EQ(zanfora::prefers_dark(c.portal, c.gsettings, c.theme), c.dark);
}
