// Build-time packer: compresses every file of the built page folder with
// Brotli into one blob and writes the C++ index that embeds it (.incbin, in an
// ELF or a PE object alike) with the script-hash lists beside it.
//
//   zanfora_pack_assets <dist dir> <blob out> <index.cpp out>

#include <brotli/encode.h>
#include <nettle/sha2.h>

#include "core/text/base64.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct File {
    std::string key;  // "/assets/js/three.min.js"
    fs::path path;
    std::string compressed;
    std::size_t raw_size = 0;
    bool failed = false;
};

// Scripts whose hashes the package lists, in this order.
constexpr const char* kHashedScripts[] = {"/assets/js/feather.min.js", "/assets/js/three.min.js"};

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool write_file(const fs::path& path, const std::string& bytes) {
    // Through a temporary name so an interrupted build never leaves half a
    // file; one per thread, since two files with the same bytes share a cache entry.
    const fs::path tmp =
        path.string() + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// WOFF2 files are Brotli streams already: the strongest setting spends minutes
// on them for nothing, so they get a quick one. Everything else gets the best.
int quality_for(const std::string& raw) {
    return raw.compare(0, 4, "wOF2") == 0 ? 4 : BROTLI_MAX_QUALITY;
}

std::optional<std::string> brotli_compress(const std::string& in, int quality) {
    std::string out(BrotliEncoderMaxCompressedSize(in.size()), '\0');
    if (out.empty()) out.resize(16);  // the bound is 0 only for absurd sizes
    std::size_t size = out.size();
    const BROTLI_BOOL ok = BrotliEncoderCompress(
        quality, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, in.size(),
        reinterpret_cast<const std::uint8_t*>(in.data()), &size,
        reinterpret_cast<std::uint8_t*>(out.data()));
    if (!ok) return std::nullopt;
    out.resize(size);
    return out;
}

using Digest = std::array<std::uint8_t, SHA256_DIGEST_SIZE>;

Digest sha256(const std::string& bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    Digest digest;
    sha256_digest(&ctx, digest.size(), digest.data());
    return digest;
}

// "'sha256-" + padded Base64 of the digest + "'", as a content-security policy names a script.
std::string csp_hash(const std::string& bytes) {
    const Digest digest = sha256(bytes);
    return "'sha256-" +
           zanfora::encode_base64({reinterpret_cast<const char*>(digest.data()), digest.size()}) + "'";
}

// A C++ string literal body; octal escapes cannot run into the next character.
std::string escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f && c != '?') {  // '?' avoids trigraph warnings
            out += static_cast<char>(c);
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out;
}

std::vector<File> collect(const fs::path& dist) {
    std::vector<File> files;
    for (const auto& entry : fs::recursive_directory_iterator(dist, fs::directory_options::follow_directory_symlink)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), dist).generic_string();
        files.push_back(File{"/" + rel, entry.path(), {}, 0, false});
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.key < b.key; });
    return files;
}

std::string sha256_hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : sha256(bytes)) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xf];
    }
    return hex;
}

// q11 is slow on the many font files, and most files do not change from one
// page build to the next: compress on every core, and keep each result in a
// cache named by the file's digest and the encoder settings.
void compress_all(std::vector<File>& files, const fs::path& cache) {
    std::atomic<std::size_t> next{0};
    std::vector<std::string> used(files.size());
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
            File& f = files[i];
            const auto raw = read_file(f.path);
            if (!raw) {
                f.failed = true;
                continue;
            }
            f.raw_size = raw->size();
            const int quality = quality_for(*raw);
            used[i] = sha256_hex(*raw) + "-q" + std::to_string(quality) + "w" +
                      std::to_string(BROTLI_MAX_WINDOW_BITS) + ".br";
            if (auto hit = read_file(cache / used[i])) {
                f.compressed = std::move(*hit);
                continue;
            }
            auto packed = brotli_compress(*raw, quality);
            if (!packed) {
                f.failed = true;
                continue;
            }
            f.compressed = std::move(*packed);
            write_file(cache / used[i], f.compressed);  // a cache that cannot be written only costs time
        }
    };
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    // Drop what no file of this page build uses, so the cache does not grow without bound.
    std::sort(used.begin(), used.end());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(cache, ec)) {
        if (!std::binary_search(used.begin(), used.end(), entry.path().filename().string())) {
            fs::remove(entry.path(), ec);
        }
    }
}

std::string index_source(const std::vector<File>& files, const std::vector<std::size_t>& offsets,
                         const std::vector<std::string>& hashes, const fs::path& blob_path) {
    // The assembler reads the path inside a quoted string of its own, itself
    // inside a C++ literal: escape for the assembler first, then for C++.
    std::string asm_path;
    for (char c : fs::absolute(blob_path).string()) {
        if (c == '\\' || c == '"') asm_path += '\\';
        asm_path += c;
    }
    std::ostringstream o;
    o << "// Generated by tools/pack_assets.cpp; do not edit.\n"
         "#include \"core/assets/packed.hpp\"\n\n"
         // ELF keeps read-only data in .rodata; PE (mingw's assembler knows no
         // .pushsection there) in .rdata, after which the code section resumes.
         "#if defined(_WIN32)\n"
         "#define ZANFORA_BLOB_SECTION \".section .rdata, \\\"dr\\\"\\n\"\n"
         "#define ZANFORA_BLOB_SECTION_END \".text\\n\"\n"
         "#else\n"
         "#define ZANFORA_BLOB_SECTION \".pushsection .rodata, \\\"a\\\"\\n\"\n"
         "#define ZANFORA_BLOB_SECTION_END \".popsection\\n\"\n"
         "#endif\n\n"
         "__asm__(\n"
         "    ZANFORA_BLOB_SECTION\n"
         "    \".balign 16\\n\"\n"
         "    \"zanfora_packed_blob_begin:\\n\"\n"
         "    \".incbin \\\""
      << escape(asm_path)
      << "\\\"\\n\"\n"
         "    \"zanfora_packed_blob_end:\\n\"\n"
         "    \".byte 0\\n\"\n"
         "    ZANFORA_BLOB_SECTION_END);\n\n"
         "extern \"C\" const std::uint8_t zanfora_packed_blob_begin[];\n"
         "extern \"C\" const std::uint8_t zanfora_packed_blob_end[];\n\n"
         "namespace zanfora::packed {\n"
         "namespace {\n"
         "using namespace std::string_view_literals;\n"
         "constexpr Entry kEntries[] = {\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        o << "    {\"" << escape(files[i].key) << "\"sv, " << offsets[i] << "u, " << files[i].compressed.size()
          << "u},\n";
    }
    if (files.empty()) o << "    {\"\"sv, 0u, 0u},\n";
    o << "};\n"
         "constexpr std::string_view kScriptHashes[] = {\n";
    for (const auto& h : hashes) o << "    \"" << escape(h) << "\"sv,\n";
    o << "};\n"
         "}  // namespace\n\n"
         "std::span<const Entry> entries() { return {kEntries, "
      << files.size()
      << "u}; }\n"
         "std::span<const std::uint8_t> blob() {\n"
         "    return {zanfora_packed_blob_begin, static_cast<std::size_t>(zanfora_packed_blob_end - "
         "zanfora_packed_blob_begin)};\n"
         "}\n"
         "std::span<const std::string_view> script_hashes() { return kScriptHashes; }\n"
         "std::span<const std::string_view> inline_script_hashes() { return {}; }\n\n"
         "}  // namespace zanfora::packed\n";
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zanfora_pack_assets <dist dir> <blob out> <index.cpp out>\n";
        return 2;
    }
    const fs::path dist = argv[1], blob_path = argv[2], index_path = argv[3];
    std::error_code ec;
    if (!fs::is_directory(dist, ec)) {
        std::cerr << "pack_assets: " << dist << " is not a folder (build the page first)\n";
        return 1;
    }

    std::vector<File> files = collect(dist);
    const fs::path cache = blob_path.parent_path() / "brotli-cache";
    fs::create_directories(cache, ec);
    compress_all(files, cache);

    std::string blob;
    std::vector<std::size_t> offsets;
    std::size_t raw_total = 0;
    for (const File& f : files) {
        if (f.failed) {
            std::cerr << "pack_assets: cannot read or compress " << f.path << "\n";
            return 1;
        }
        offsets.push_back(blob.size());
        blob += f.compressed;
        raw_total += f.raw_size;
    }

    std::vector<std::string> hashes;
    for (const char* key : kHashedScripts) {
        const auto bytes = read_file(dist / (key + 1));
        if (!bytes) {
            std::cerr << "pack_assets: " << key << " is missing from " << dist << "\n";
            return 1;
        }
        hashes.push_back(csp_hash(*bytes));
    }

    fs::create_directories(blob_path.parent_path(), ec);
    fs::create_directories(index_path.parent_path(), ec);
    if (!write_file(blob_path, blob) ||
        !write_file(index_path, index_source(files, offsets, hashes, blob_path))) {
        std::cerr << "pack_assets: cannot write " << blob_path << " or " << index_path << "\n";
        return 1;
    }
    std::cout << "pack_assets: " << files.size() << " files, " << raw_total << " bytes -> " << blob.size()
              << " bytes\n";
    return 0;
}
