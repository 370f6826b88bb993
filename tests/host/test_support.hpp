// Helpers shared by the host tests.
#pragma once

#include <glib.h>

#include <memory>
#include <string>
#include <string_view>

namespace zanfora::test {

inline std::string csp_sha256(std::string_view bytes) {
    std::unique_ptr<GChecksum, decltype(&g_checksum_free)> sum(g_checksum_new(G_CHECKSUM_SHA256), &g_checksum_free);
    g_checksum_update(sum.get(), reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
    guint8 digest[32];
    gsize len = sizeof digest;
    g_checksum_get_digest(sum.get(), digest, &len);
    std::unique_ptr<gchar, decltype(&g_free)> b64(g_base64_encode(digest, len), &g_free);
    return "'sha256-" + std::string(b64.get()) + "'";
}

inline std::string base64(std::string_view bytes) {
    std::unique_ptr<gchar, decltype(&g_free)> b64(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), &g_free);
    return b64.get();
}

inline std::string unbase64(const std::string& text) {
    gsize len = 0;
    std::unique_ptr<guchar, decltype(&g_free)> raw(g_base64_decode(text.c_str(), &len), &g_free);
    return std::string(reinterpret_cast<const char*>(raw.get()), len);
}

}  // namespace zanfora::test
