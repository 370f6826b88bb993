/*
 * Checks brotli_decompress against streams made by the real Brotli encoder. The round trip
 * compresses a text and expects exactly that text back, while the damage test expects no value for
 * a stream that is cut, has bytes after its end, is garbage or is empty.
 */
#include "core/assets/brotli.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <vector>

namespace zanfora {
namespace {

std::vector<std::uint8_t> compress(const std::string& in) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(in.size()) + 16);
    // size goes in as the capacity of the buffer and comes back as the bytes written, so the
    // resize below drops the unused tail.
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(9, 22, BROTLI_MODE_GENERIC, in.size(),
                                      reinterpret_cast<const std::uint8_t*>(in.data()), &size, out.data()));
    out.resize(size);
    return out;
}

TEST(Brotli, RoundTripsEmptySmallAndLargeStreams) {
    // Highly compressible input: the output comes in many pieces from the decoder.
    for (std::size_t n : {0u, 1u, 1023u, 1024u, 4097u, 3'000'000u}) {
        std::string in(n, 'a');
        for (std::size_t i = 0; i < n; i += 7) in[i] = static_cast<char>('a' + i % 26);
        EXPECT_EQ(brotli_decompress(compress(in)), in) << n;
    }
}

TEST(Brotli, DamagedStreamsAreRefused) {
    auto good = compress(std::string(10000, 'x') + "tail");
    auto truncated = good;
    truncated.resize(truncated.size() / 2);
    auto trailing = good;
    // The stream before this byte is whole, so a decoder that stops at the end mark without
    // checking for leftover input would accept it.
    trailing.push_back(0x42);
    const std::vector<std::uint8_t> garbage{0xff, 0xff, 0xff, 0xff, 0x00};
    EXPECT_FALSE(brotli_decompress(truncated));
    EXPECT_FALSE(brotli_decompress(trailing));
    EXPECT_FALSE(brotli_decompress(garbage));
    EXPECT_FALSE(brotli_decompress({}));
}

}  // namespace
}  // namespace zanfora
