/*
 * Checks three small choices about pictures: whether a file field's accepted types ask for images
 * only, which file kinds the image chooser then offers, and which clipboard target a paste should
 * read. The last gives nothing when the clipboard also offers text.
 */
#include "core/platform/image_chooser.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace zanfora {
namespace {

// An empty list needs its own rule, since "every type is an image" holds for it trivially.
// "imagex/png" shows that the slash belongs to the prefix being compared.
TEST(ImageChooser, AsksForImagesOnlyWhenEveryTypeIsAnImage) {
    const struct {
        std::vector<std::string> types;
        bool images;
    } cases[] = {
        {{"image/png", "image/jpeg", "image/svg+xml"}, true},
        {{"image/png"}, true},
        {{}, false},  // a field without accept list: anything goes, as the project chooser offers
        {{"image/png", "application/octet-stream"}, false},
        {{"application/x-zanfora"}, false},
        {{"imagex/png"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(asks_for_images(c.types), c.images) << c.types.size();
}

TEST(ImageChooser, PicturesFirstThenEveryFile) {
    const auto& kinds = image_chooser_kinds();
    ASSERT_EQ(kinds.size(), 2u);
    // Each pattern is looked up separately, so the list may grow or change order.
    for (std::string_view pattern : {"*.png", "*.JPG", "*.jpeg", "*.webp", "*.gif", "*.bmp", "*.svg"})
        EXPECT_NE(std::find(kinds[0].patterns.begin(), kinds[0].patterns.end(), pattern), kinds[0].patterns.end()) << pattern;
    EXPECT_EQ(kinds[1].patterns, (std::vector<std::string_view>{"*"}));
}

}  // namespace
}  // namespace zanfora

#include "core/platform/paste.hpp"

namespace zanfora {
namespace {

TEST(PastedPicture, ThePreferredPictureAndNeverOverText) {
    // PNG wins although JPEG is listed before it, so preference and not clipboard order decides.
    // One text target rules out the picture, whether it stands before or after it.
    const struct {
        std::vector<std::string> targets;
        std::optional<std::string> target;
    } cases[] = {
        {{"TARGETS", "image/png"}, "image/png"},
        {{"image/jpeg", "image/png", "image/bmp"}, "image/png"},
        {{"TIMESTAMP", "image/bmp"}, "image/bmp"},
        {{"image/png", "UTF8_STRING"}, std::nullopt},
        {{"text/html", "image/png"}, std::nullopt},
        {{"image/tiff"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto chosen = pasted_picture_target(c.targets);
        EXPECT_EQ(chosen ? std::optional<std::string>(chosen->target) : std::nullopt, c.target) << c.targets.size();
    }
    EXPECT_EQ(pasted_picture_target({"image/png"})->name, "Pasted image.png");
}

}  // namespace
}  // namespace zanfora
