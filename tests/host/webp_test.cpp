/*
 * Sends images through the bridge's encode_webp command and checks what comes back. Accepted
 * images are built by a gradient generator, passed as Base64 inside JSON, and the reply is
 * unpacked the same way; one test then decodes the file with libwebp and compares it with the
 * pixels sent, another compares file sizes across qualities. A table of malformed arguments pins
 * the exact refusal texts. The last test calls the encoder without the bridge.
 */
#include "core/bridge/webp.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <nlohmann/json.hpp>
#include <webp/decode.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/bridge/bridge.hpp"
#include "test_support.hpp"

namespace zanfora {
namespace {

// Each channel follows its own direction (red across, green down, blue against both, alpha down
// in steps), so a swapped or dropped channel cannot pass for the right one.
std::string gradient(std::uint32_t w, std::uint32_t h) {
    // Four bytes per pixel, rows packed without padding. The product is widened to size_t before
    // multiplying. Both sides must be at least 2, because the ramps below divide by w - 1 and h -
    // 1.
    std::string px(std::size_t{w} * h * 4, '\0');
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            char* p = &px[(std::size_t{y} * w + x) * 4];
            p[0] = static_cast<char>(x * 255 / (w - 1));
            p[1] = static_cast<char>(y * 255 / (h - 1));
            // Runs from 255 at the top left to 0 at the bottom right. For 37x21 the divisor is 56,
            // which is exactly x + y in the last corner.
            p[2] = static_cast<char>(255 - (x + y) * 255 / (w + h - 2));
            // With h = 21 the split is at row 10: rows 0 to 9 are opaque and rows 10 to 20 have
            // alpha 128.
            p[3] = static_cast<char>(y < h / 2 ? 255 : 128);
        }
    }
    return px;
}

Reply encode(const std::string& args) {
    // Built on the first call and then shared by the tests. The host is declared first so that it
    // outlives the bridge constructed with it.
    static test::NoHost host;
    static Bridge bridge(host, "k");
    return bridge.dispatch(Call{"k", "encode_webp", args, false, APP_ORIGIN, "main"});
}

TEST(EncodeWebp, RoundTripsThroughTheBridge) {
    const std::uint32_t w = 37, h = 21;  // odd sizes: no row padding is assumed
    const std::string px = gradient(w, h);
    const Reply r = encode(nlohmann::json{{"width", w}, {"height", h}, {"rgba", test::base64(px)}}.dump());
    ASSERT_TRUE(r.ok) << r.json;
    // A successful reply is a JSON string, so parsing strips the quotes and escapes before the
    // Base64 is decoded to the file's bytes.
    const std::string file = test::unbase64(nlohmann::json::parse(r.json).get<std::string>());
    ASSERT_EQ(file.substr(0, 4), "RIFF");
    // Bytes 4 to 7 of a RIFF header hold the size, so the format tag starts at byte 8.
    ASSERT_EQ(file.substr(8, 4), "WEBP");
    int dw = 0, dh = 0;
    // The decoder allocates this buffer, so it has to be released with WebPFree; a failed decode
    // gives null, caught by the assertion below.
    std::unique_ptr<std::uint8_t, decltype(&WebPFree)> decoded(
        WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &dw, &dh), &WebPFree);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(dw, 37);
    EXPECT_EQ(dh, 21);
    // Lossy colour, exact alpha: every channel of every pixel is compared with what was sent.
    // Colour is held at half resolution, so a pixel may be a few levels off; the mean may not.
    int worst[4] = {0, 0, 0, 0};
    double total[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < px.size(); ++i) {
        // The sent byte goes through uint8_t because char may be signed: 200 would otherwise read
        // as -56 and give a false difference. Both sides are int, so the subtraction can go below
        // zero.
        const int off = std::abs(int{decoded.get()[i]} - int{static_cast<std::uint8_t>(px[i])});
        // Bytes are interleaved as RGBA, so i % 4 is the channel, with 3 for alpha.
        worst[i % 4] = std::max(worst[i % 4], off);
        total[i % 4] += off;
    }
    for (int c = 0; c < 4; ++c) {
        const double mean = total[c] / (std::size_t{w} * h);
        EXPECT_LE(worst[c], c == 3 ? 0 : 16) << "channel " << c << " mean " << mean;
        EXPECT_LE(mean, c == 3 ? 0.0 : 4.0) << "channel " << c;
    }
}

struct BadCase {
    std::string args;
    std::string error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.error; }

class EncodeWebpRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(EncodeWebpRefuses, WithAnError) {
    const Reply r = encode(GetParam().args);
    EXPECT_FALSE(r.ok);
    // On refusal the json field holds the bare message, without JSON quoting, and it is compared
    // in full.
    EXPECT_EQ(r.json, GetParam().error);
}

// 16 bytes, exactly a 2x2 image, and therefore too short for the 3x2 case that uses it.
const std::string k2x2 = test::base64(std::string(16, '\x7f'));

// Several cases also fix which check answers first. Sizes out of range are reported although the
// pixel data is empty, and a bad quality is reported although 0 bytes would not fill 2x2. 16384 is
// one past the largest side, and 4294967296 is one past the largest u32, so it fails as a type
// while 4294967295 gets as far as the size check. QUJD is valid Base64 but decodes to only 3
// bytes.
INSTANTIATE_TEST_SUITE_P(
    BadInput, EncodeWebpRefuses,
    ::testing::Values(
        BadCase{R"({"width":2,"height":2,"rgba":")" + test::base64(std::string(15, 'x')) + "\"}",
                "encode_webp: expected 16 RGBA bytes for 2x2, got 15"},
        BadCase{R"({"width":3,"height":2,"rgba":")" + k2x2 + "\"}",
                "encode_webp: expected 24 RGBA bytes for 3x2, got 16"},
        BadCase{R"({"width":0,"height":2,"rgba":""})", "encode_webp: image size 0x2 is outside 1x1 to 16383x16383"},
        BadCase{R"({"width":4294967295,"height":4294967295,"rgba":""})",
                "encode_webp: image size 4294967295x4294967295 is outside 1x1 to 16383x16383"},
        BadCase{R"({"width":16384,"height":1,"rgba":""})",
                "encode_webp: image size 16384x1 is outside 1x1 to 16383x16383"},
        BadCase{R"({"width":2,"height":2,"rgba":"!!!!"})",
                "invalid args `rgba` for command `encode_webp`: not Base64 text"},
        BadCase{R"({"width":2,"height":2,"rgba":"QUJD"})", "encode_webp: expected 16 RGBA bytes for 2x2, got 3"},
        BadCase{R"({"width":-1,"height":2,"rgba":""})",
                "invalid args `width` for command `encode_webp`: invalid value: integer `-1`, expected u32"},
        BadCase{R"({"width":4294967296,"height":2,"rgba":""})",
                "invalid args `width` for command `encode_webp`: invalid value: integer `4294967296`, expected u32"},
        BadCase{R"({"width":2.5,"height":2,"rgba":""})",
                "invalid args `width` for command `encode_webp`: invalid type: floating point `2.5`, expected u32"},
        BadCase{R"({"width":"2","height":2,"rgba":""})",
                "invalid args `width` for command `encode_webp`: invalid type: string \"2\", expected u32"},
        BadCase{R"({"width":2,"rgba":""})", "command encode_webp missing required key height"},
        BadCase{R"({"width":2,"height":2,"rgba":"","quality":101})",
                "invalid args `quality` for command `encode_webp`: must be at most 100"},
        BadCase{R"({"width":2,"height":2,"rgba":"","quality":0.5})",
                "invalid args `quality` for command `encode_webp`: invalid type: floating point `0.5`, expected u32"},
        BadCase{R"({"width":2,"height":2,"rgba":5})",
                "invalid args `rgba` for command `encode_webp`: invalid type: integer `5`, expected a string"}));

// The page's size-limit search asks for lower qualities: they must give smaller files, and a call
// without a quality must give what quality 90 gives.
TEST(EncodeWebp, TakesTheQualityAsked) {
    const std::uint32_t w = 64, h = 64;
    const std::string rgba = test::base64(gradient(w, h));
    // Gives the size of the decoded file. With nullopt the quality key is left out entirely, so
    // the command's own default applies. EXPECT is used because ASSERT cannot return from a lambda
    // that yields a value.
    auto size_at = [&](std::optional<int> quality) {
        nlohmann::json args{{"width", w}, {"height", h}, {"rgba", rgba}};
        if (quality) args["quality"] = *quality;
        const Reply r = encode(args.dump());
        EXPECT_TRUE(r.ok) << r.json;
        return test::unbase64(nlohmann::json::parse(r.json).get<std::string>()).size();
    };
    EXPECT_LT(size_at(5), size_at(50));
    EXPECT_LT(size_at(50), size_at(100));
    EXPECT_EQ(size_at(std::nullopt), size_at(90));
}

TEST(EncodeWebpRgba, RefusesAMismatchedBufferDirectly) {
    const std::uint8_t px[4] = {1, 2, 3, 4};
    // A 2x1 image needs 8 bytes and only 4 are given, so the encoder has to check the length
    // itself, without relying on the bridge.
    const auto r = encode_webp_rgba(px, 2, 1, 90.0f);
    ASSERT_TRUE(std::holds_alternative<WebpError>(r));
}

}  // namespace
}  // namespace zanfora
