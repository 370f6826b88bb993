#include "core/assets/brotli.hpp"

#include <brotli/decode.h>

#include <memory>

namespace zanfora {

namespace {
struct DecoderDeleter {
    void operator()(BrotliDecoderState* s) const { BrotliDecoderDestroyInstance(s); }
};
}  // namespace

std::optional<std::string> brotli_decompress(std::span<const std::uint8_t> compressed) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> state(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!state) return std::nullopt;

    // The table does not store the decoded size. Growing an output buffer
    // of our own was several times slower on highly compressible files than
    // taking the output straight from the decoder's window (about 3.3 ms
    // against 0.5-2 ms for a 930 kB stylesheet packed 38:1).
    std::string out;
    out.reserve(compressed.size() * 4);
    std::size_t avail_in = compressed.size();
    const std::uint8_t* next_in = compressed.data();
    for (;;) {
        std::size_t avail_out = 0;
        const BrotliDecoderResult r =
            BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out, nullptr, nullptr);
        while (BrotliDecoderHasMoreOutput(state.get())) {
            std::size_t n = 0;
            const std::uint8_t* chunk = BrotliDecoderTakeOutput(state.get(), &n);
            out.append(reinterpret_cast<const char*>(chunk), n);
        }
        switch (r) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean the entry is not one stream.
                if (avail_in != 0) return std::nullopt;
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated: all input was given
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                return std::nullopt;
        }
    }
}

}  // namespace zanfora
