// The editor window's own dialogs and the browser keys it refuses.
#include <gtest/gtest.h>

#include <string>

#include "core/platform/browser_input.hpp"
#include "core/platform/dialogs.hpp"
#include "core/platform/file_chooser.hpp"

namespace zanfora {
namespace {

// The reset question warns that saved data is erased completely; the other two only warn that the
// current edits are overwritten. That difference decides the default button below.
constexpr const char* kResetQuestion = "プロジェクトを初期化しますか？保存されたデータは完全に消去されます。";
constexpr const char* kPresetQuestion = "プリセットを適用しますか？現在の編集内容は上書きされます。";
constexpr const char* kOpenQuestion = "プロジェクトファイルを開きますか？現在の編集内容は上書きされます。";

TEST(ConfirmDialog, ProductTitleTheQuestionAsAskedAndCancelFirstOnlyWhereOkErases) {
    const struct {
        const char* question;
        DialogButton default_button;
    } cases[] = {
        {kResetQuestion, DialogButton::Cancel},
        {kPresetQuestion, DialogButton::Ok},
        {kOpenQuestion, DialogButton::Ok},
        {"", DialogButton::Ok},
    };
    // The default button is found by matching the question's text, so rewording the reset question
    // on one side only would quietly make Ok its default.
    for (const auto& c : cases) {
        const ConfirmDialog dialog = confirm_dialog(c.question);
        EXPECT_EQ(dialog.title, "Zanfora Desktop") << c.question;
        EXPECT_EQ(dialog.message, c.question);
        EXPECT_EQ(dialog.default_button, c.default_button) << c.question;
    }
    // Only the exact question: a longer text that merely contains it is another question.
    EXPECT_FALSE(erases_for_good(std::string(kResetQuestion) + " "));
}

// Modifiers decide as much as the key does: Left is refused with Alt but passes alone or with
// Ctrl, and Ctrl+R is refused with or without Shift but passes once Alt is added. The zoom keys of
// the keyboard are refused with or without Ctrl, unlike Ctrl with plus or minus.
TEST(BrowserKeys, ReloadNavigationAndZoomKeysAreRefusedEditingAndPreviewZoomKeysAreNot) {
    const struct {
        const char* key;
        KeyChord chord;
        bool refused;
    } cases[] = {
        {"F5", {}, true},
        {"F5", {.ctrl = true}, true},
        {"r", {.ctrl = true}, true},
        {"R", {.ctrl = true, .shift = true}, true},
        {"XF86ZoomIn", {}, true},
        {"XF86ZoomOut", {.ctrl = true}, true},
        {"Left", {.alt = true}, true},
        {"Right", {.alt = true}, true},
        {"XF86Back", {}, true},
        // The editor's own keys and ordinary typing pass; Ctrl with plus, minus and 0 zooms the preview.
        {"plus", {.ctrl = true, .shift = true}, false},
        {"equal", {.ctrl = true}, false},
        {"minus", {.ctrl = true}, false},
        {"0", {.ctrl = true}, false},
        {"KP_Add", {.ctrl = true}, false},
        {"KP_Subtract", {.ctrl = true}, false},
        {"r", {}, false},
        {"Left", {}, false},
        {"Left", {.ctrl = true}, false},
        {"Left", {.shift = true}, false},
        {"z", {.ctrl = true}, false},
        {"s", {.ctrl = true}, false},
        {"0", {}, false},
        {"minus", {}, false},
        {"F1", {}, false},
        {"Delete", {}, false},
        {"r", {.ctrl = true, .alt = true}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_browser_key(c.key, c.chord), c.refused)
            << c.key << " ctrl=" << c.chord.ctrl << " shift=" << c.chord.shift << " alt=" << c.chord.alt;
    }
}

TEST(FileChooser, ProjectFilesFirstThenEveryFile) {
    const auto& kinds = file_chooser_kinds();
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(kinds.size(), 2u);
    // Vectors compare element by element, so adding, dropping or reordering a pattern fails here.
    EXPECT_EQ(kinds[0].patterns, (std::vector<std::string_view>{"*.zanfora", "*.ZANFORA"}));
    // The visible name has to spell out the pattern; the rest of its wording is free.
    EXPECT_NE(kinds[0].name.find("*.zanfora"), std::string_view::npos);
    EXPECT_EQ(kinds[1].patterns, (std::vector<std::string_view>{"*"}));
}

TEST(BrowserButtons, OnlyTheMouseBackAndForwardButtons) {
    // Going from 1 to 12 also covers the neighbours 7 and 10, so a range that is one too wide
    // fails.
    for (unsigned button = 1; button <= 12; ++button)
        EXPECT_EQ(is_browser_button(button), button == 8 || button == 9) << button;
}

}  // namespace
}  // namespace zanfora
