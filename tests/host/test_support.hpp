// Helpers shared by the host tests: digests and Base64 from the platform's
// own libraries, never from the code under test.
#pragma once

#include "core/bridge/host_services.hpp"
#include "core/identity.hpp"

#if defined(_WIN32)
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
#else
#include <glib.h>
#endif

#include <memory>
#include <string>
#include <string_view>

// The application origin the tests expect, spelt out: http on a `.localhost`
// name where the web view is WebView2, the program's own scheme elsewhere.
// APP_ORIGIN_IS_WEB: whether the origin is one the opener may hand to a browser too.
#if defined(_WIN32)
#define APP_ORIGIN "http://zanfora.localhost"
#define APP_ORIGIN_IS_WEB true
#else
#define APP_ORIGIN "zanfora://localhost"
#define APP_ORIGIN_IS_WEB false
#endif
static_assert(zanfora::identity::origin == APP_ORIGIN);

namespace zanfora::test {

// A platform with nothing behind it: the commands that need the window or the opener get empty
// answers. Tests that need more derive from it.
struct NoHost : HostServices {
    std::string window_title() override { return {}; }
    InnerSize window_inner_size() override { return {0, 0}; }
    bool window_is_maximized() override { return false; }
    void window_toggle_maximize() override {}
    void window_close() override {}
    Failure open_url(const std::string&) override { return std::nullopt; }
    Failure reveal_item(const std::string&) override { return std::nullopt; }
};

#if defined(_WIN32)

inline std::string base64(std::string_view bytes) {
    if (bytes.empty()) return {};
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD size = 0;
    if (!CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, nullptr, &size)) return {};
    std::string text(size, '\0');
    if (!CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, text.data(), &size)) return {};
    text.resize(size);
    return text;
}

inline std::string unbase64(const std::string& text) {
    DWORD size = 0;
    if (!CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, nullptr, &size,
                              nullptr, nullptr))
        return {};
    std::string bytes(size, '\0');
    CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                         reinterpret_cast<BYTE*>(bytes.data()), &size, nullptr, nullptr);
    bytes.resize(size);
    return bytes;
}

inline std::string csp_sha256(std::string_view bytes) {
    unsigned char digest[32] = {};
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
        if (BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
            BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                           static_cast<ULONG>(bytes.size()), 0);
            BCryptFinishHash(hash, digest, sizeof digest, 0);
            BCryptDestroyHash(hash);
        }
        BCryptCloseAlgorithmProvider(algorithm, 0);
    }
    return "'sha256-" + base64(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest)) + "'";
}

#else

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

#endif

}  // namespace zanfora::test
