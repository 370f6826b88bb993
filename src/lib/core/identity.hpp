// The application's identity and its one window: fixed at build time, never
// read from anywhere at run time.
#pragma once

#include <string_view>

namespace zanfora::identity {

inline constexpr std::string_view product_name = "Zanfora Desktop";
inline constexpr std::string_view version = "1.0.0";
inline constexpr std::string_view identifier = "com.pelluvia.zanfora";
inline constexpr std::string_view company = "pelluvia";

// The main (and only) window.
inline constexpr std::string_view window_label = "main";
inline constexpr std::string_view window_title = "Zanfora";
inline constexpr int window_width = 1280;   // logical pixels, inner size
inline constexpr int window_height = 800;
inline constexpr std::string_view start_page = "index.html";

// The web view keys local storage (and with it the saved project) by origin,
// so scheme and host must never change from one release to the next.
#if defined(_WIN32)
// WebView2 lets the program answer requests of plain http: a `.localhost` name
// is reserved for the machine itself, so no request of it ever leaves it.
inline constexpr std::string_view scheme = "http";
inline constexpr std::string_view host = "zanfora.localhost";
inline constexpr std::string_view origin = "http://zanfora.localhost";
inline constexpr std::string_view start_url = "http://zanfora.localhost/index.html";
#else
inline constexpr std::string_view scheme = "zanfora";
inline constexpr std::string_view host = "localhost";
inline constexpr std::string_view origin = "zanfora://localhost";
inline constexpr std::string_view start_url = "zanfora://localhost/index.html";
#endif

}  // namespace zanfora::identity
