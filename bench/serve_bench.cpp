// Serving figures of the packed set: stored against served bytes, and the
// time serve() takes for each of the page's five files (the largest is the
// font-face rules). Run: build/zanfora_serve_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/assets/brotli.hpp"
#include "core/assets/packed.hpp"
#include "core/assets/serve.hpp"

namespace {

// Decompresses the entries directly rather than through serve(), so the figures come from the
// stored bytes alone. Fonts are only summed, while each other file also gets a line of its own.
void print_sizes() {
    std::size_t stored = 0, served = 0, fonts = 0, font_stored = 0, font_served = 0;
    for (const auto& e : zanfora::packed::entries()) {
        const auto body = zanfora::brotli_decompress(zanfora::packed::blob().subspan(e.offset, e.length));
        // An entry that does not decompress counts as 0 served bytes, yet its stored length is
        // still added.
        const std::size_t n = body ? body->size() : 0;
        if (e.key.starts_with("/assets/fonts/")) {
            ++fonts;
            font_stored += e.length;
            font_served += n;
        } else {
            // The key is a string_view, which need not end in a NUL, so its length is passed as
            // the precision.
            std::printf("%-28.*s stored %9zu  served %9zu\n", static_cast<int>(e.key.size()), e.key.data(), e.length, n);
            stored += e.length;
            served += n;
        }
    }
    std::printf("%-28s stored %9zu  served %9zu\n", "page files", stored, served);
    std::printf("%-28s stored %9zu  served %9zu  (%zu files)\n", "font files", font_stored, font_served, fonts);
    std::printf("%-28s stored %9zu  served %9zu\n\n", "all", stored + font_stored, served + font_served);
}

void BM_Serve(benchmark::State& state, const char* url) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto r = zanfora::serve(url);
        // Overwritten on each pass: the totals below take the last body's size as the size of
        // every pass, so 1000 bytes over 200 iterations count as 200000.
        bytes = r.body.size();
        benchmark::DoNotOptimize(r.body.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.counters["served_bytes"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(BM_Serve, fonts_css, "zanfora://localhost/assets/css/fonts.css")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Serve, three_js, "zanfora://localhost/assets/js/three.min.js")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Serve, feather_js, "zanfora://localhost/assets/js/feather.min.js")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Serve, index_html, "zanfora://localhost/")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Serve, tailwind_css, "zanfora://localhost/tailwind.css")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    print_sizes();
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken the flags it knows out of argv, so whatever is left is unknown and
    // ends the run before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
