// Serving the packed page files: resolve + decompress per request (what the scheme handler does),
// against a memcpy of the same output bytes and against the `brotli -d` command on the very bytes
// stored in the executable. Throughput is reported as bytes of served content per second. The stored
// and served sizes of the packed set go to standard error, so the benchmark output stays parseable.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/assets/brotli.hpp"
#include "core/assets/packed.hpp"
#include "core/assets/serve.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kOrigin = "zanfora://localhost";

struct Stored {
    std::string key;
    std::string path;   // the stored Brotli bytes written out for the command
    std::size_t plain;  // decompressed size
};

fs::path scratch_dir() {
    static const fs::path dir = [] {
        // In memory where possible, so the command's own output costs little.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string templ = (base / "zanfora-serving-XXXXXX").string();
        if (!mkdtemp(templ.data())) std::abort();
        return fs::path(templ);
    }();
    return dir;
}

const std::vector<Stored>& stored() {
    static const std::vector<Stored> all = [] {
        std::vector<Stored> out;
        const auto blob = zanfora::packed::blob();
        int n = 0;
        for (const auto& e : zanfora::packed::entries()) {
            Stored s{std::string(e.key), (scratch_dir() / (std::to_string(n++) + ".br")).string(), 0};
            std::ofstream(s.path, std::ios::binary)
                .write(reinterpret_cast<const char*>(blob.data() + e.offset), static_cast<std::streamsize>(e.length));
            s.plain = zanfora::serve(kOrigin + s.key).body.size();
            out.push_back(std::move(s));
        }
        return out;
    }();
    return all;
}

// `brotli -d -c FILE > /dev/null`, or for several files (which -c refuses) `brotli -d -f -k FILES...`
// writing beside them; waited for.
void run_brotli(const std::vector<std::string>& files) {
    std::vector<char*> argv{const_cast<char*>("brotli"), const_cast<char*>("-d")};
    if (files.size() == 1) argv.push_back(const_cast<char*>("-c"));
    else { argv.push_back(const_cast<char*>("-f")); argv.push_back(const_cast<char*>("-k")); }
    for (const auto& f : files) argv.push_back(const_cast<char*>(f.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "brotli", &fa, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

// Selects the entries a benchmark covers: one key, or "*" for every packed file.
std::vector<const Stored*> select(const std::string& key) {
    std::vector<const Stored*> out;
    for (const auto& s : stored())
        if (key == "*" || s.key == key) out.push_back(&s);
    return out;
}

std::size_t plain_bytes(const std::vector<const Stored*>& set) {
    std::size_t n = 0;
    for (const auto* s : set) n += s->plain;
    return n;
}

void BM_serve(benchmark::State& state, std::string key) {
    const auto set = select(key);
    for (auto _ : state)
        for (const auto* s : set) {
            auto r = zanfora::serve(kOrigin + s->key);
            benchmark::DoNotOptimize(r.body.data());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain_bytes(set)));
}

void BM_memcpy(benchmark::State& state, std::string key) {
    const auto set = select(key);
    std::vector<std::string> src;
    for (const auto* s : set) src.push_back(zanfora::serve(kOrigin + s->key).body);
    std::vector<char> dst(plain_bytes(set));
    for (auto _ : state) {
        std::size_t at = 0;
        for (const auto& b : src) {
            std::memcpy(dst.data() + at, b.data(), b.size());
            at += b.size();
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain_bytes(set)));
}

void BM_brotli_command(benchmark::State& state, std::string key) {
    const auto set = select(key);
    std::vector<std::string> files;
    for (const auto* s : set) files.push_back(s->path);
    for (auto _ : state) run_brotli(files);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain_bytes(set)));
}

const char* kKeys[] = {"/index.html", "/tailwind.css", "/assets/css/fonts.css", "/assets/js/three.min.js",
                       "/assets/js/feather.min.js", "*"};

int register_all() {
    for (const char* key : kKeys) {
        if (std::string(key) != "*" && select(key).empty()) continue;
        const std::string name = std::string(key) == "*" ? "all" : key;
        benchmark::RegisterBenchmark(("serve:" + name).c_str(), BM_serve, std::string(key))->UseRealTime();
        benchmark::RegisterBenchmark(("memcpy:" + name).c_str(), BM_memcpy, std::string(key))->UseRealTime();
        benchmark::RegisterBenchmark(("brotli-d:" + name).c_str(), BM_brotli_command, std::string(key))->UseRealTime();
    }
    return 0;
}

void print_sizes() {
    std::size_t stored = 0, served = 0, fonts = 0, font_stored = 0, font_served = 0;
    for (const auto& e : zanfora::packed::entries()) {
        const auto body = zanfora::brotli_decompress(zanfora::packed::blob().subspan(e.offset, e.length));
        const std::size_t n = body ? body->size() : 0;
        if (e.key.starts_with("/assets/fonts/")) {
            ++fonts;
            font_stored += e.length;
            font_served += n;
        } else {
            std::fprintf(stderr, "%-28.*s stored %9zu  served %9zu\n", static_cast<int>(e.key.size()),
                         e.key.data(), e.length, n);
            stored += e.length;
            served += n;
        }
    }
    std::fprintf(stderr, "%-28s stored %9zu  served %9zu\n", "page files", stored, served);
    std::fprintf(stderr, "%-28s stored %9zu  served %9zu  (%zu files)\n", "font files", font_stored, font_served, fonts);
    std::fprintf(stderr, "%-28s stored %9zu  served %9zu\n\n", "all", stored + font_stored, served + font_served);
}

}  // namespace

int main(int argc, char** argv) {
    print_sizes();
    benchmark::Initialize(&argc, argv);
    register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(scratch_dir(), ec);
    return 0;
}
