#include "gtk/interface_font.hpp"

#include "core/assets/brotli.hpp"
#include "core/assets/table.hpp"
#include "gtk/handles.hpp"

#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

namespace zanfora::gtk {
namespace {

// web/fonts.mjs packs it here (HOST_FACE).
constexpr std::string_view kFaceKey = "/assets/fonts/NotoSansJP-Regular.ttf";
constexpr std::string_view kFacePrefix = "NotoSansJP-Regular-";

// Named after the packed bytes, so that a program with another face writes its own file and never
// reads one it did not write; a fast hash, since it runs at every start (SHA-256 of the 2.6 MB would
// cost about 10 ms).
std::string face_file_name(std::span<const std::uint8_t> packed) {
    const std::string_view bytes(reinterpret_cast<const char*>(packed.data()), packed.size());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string_view>{}(bytes));
    return std::string(kFacePrefix) + hex + ".ttf";
}

// Earlier programs' faces, so that the folder holds one.
void remove_other_faces(const std::string& dir, const std::string& keep) {
    GDir* listing = g_dir_open(dir.c_str(), 0, nullptr);
    if (!listing) return;
    while (const gchar* name = g_dir_read_name(listing)) {
        const std::string_view entry(name);
        if (entry.starts_with(kFacePrefix) && entry != keep) g_remove((dir + "/" + name).c_str());
    }
    g_dir_close(listing);
}

Failure write_face(const std::string& path, std::span<const std::uint8_t> packed) {
    const std::optional<std::string> face = brotli_decompress(packed);
    if (!face) return std::string("the packed face ") + std::string(kFaceKey) + " is damaged";
    ErrorSlot error;
    // Written beside and renamed into place: a file of this name is always whole.
    if (!g_file_set_contents(path.c_str(), face->data(), static_cast<gssize>(face->size()), error.out()))
        return std::string(error.message());
    return std::nullopt;
}

}  // namespace

Failure add_interface_font(const std::string& cache_dir) {
    const auto packed = find_asset(kFaceKey);
    if (!packed) return "the packed files have no " + std::string(kFaceKey);
    const std::string dir = cache_dir + "/fonts";
    if (g_mkdir_with_parents(dir.c_str(), 0700) != 0)
        return "cannot create the folder " + dir + ": " + std::strerror(errno);
    const std::string name = face_file_name(*packed);
    const std::string path = dir + "/" + name;
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) {
        if (Failure failed = write_face(path, *packed)) return failed;
        remove_other_faces(dir, name);
    }
    // An application font sorts after the families the system's configuration prefers for the
    // pattern asked for (its Japanese fonts among them), so it fills only what they lack.
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())))
        return "fontconfig cannot read " + path;
    return std::nullopt;
}

}  // namespace zanfora::gtk
