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

    // The table does not store the decoded size; text packs to roughly a
    // quarter, so start there and double, which keeps copies few.
    std::string out(std::max<std::size_t>(compressed.size() * 4, 1024), '\0');
    std::size_t avail_in = compressed.size();
    const std::uint8_t* next_in = compressed.data();
    std::size_t used = 0;
    for (;;) {
        std::size_t avail_out = out.size() - used;
        auto* next_out = reinterpret_cast<std::uint8_t*>(out.data() + used);
        const BrotliDecoderResult r =
            BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
        used = out.size() - avail_out;
        switch (r) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean the entry is not one stream.
                if (avail_in != 0) return std::nullopt;
                out.resize(used);
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                out.resize(out.size() * 2);
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated: all input was given
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                return std::nullopt;
        }
    }
}

}  // namespace zanfora
