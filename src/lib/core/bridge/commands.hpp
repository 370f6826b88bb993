// The command names the bridge knows, and the grants that cover them.
//
// App commands (always admitted once key, origin and window check out):
//   "greet"         {name: string}                      -> "Hello, <name>! You've been greeted from C++!"
//   "encode_webp"   {width, height: u32, rgba: string}  -> Base64 of a WebP file (quality 90);
//                   rgba is the Base64 of width*height*4 RGBA bytes, rows top to bottom
// Shell commands (admitted only where a grant covers them):
//   core set, granted:
//     "app:name" -> "Zanfora Desktop"         "app:version" -> "1.0.0"
//     "window:title" -> string                "window:inner_size" -> {width, height}
//     "window:is_maximized" -> bool           "window:toggle_maximize" -> null
//   core, not granted:  "window:close"
//   opener set, granted:
//     "opener:open_url"    {url: string}  -> null; only "mailto:*", "tel:*", "http://*", "https://*"
//     "opener:reveal_item" {path: string} -> null
#pragma once

#include <array>
#include <string_view>

namespace zanfora::commands {

inline constexpr std::string_view greet = "greet";
inline constexpr std::string_view encode_webp = "encode_webp";

inline constexpr std::string_view app_name = "app:name";
inline constexpr std::string_view app_version = "app:version";
inline constexpr std::string_view window_title = "window:title";
inline constexpr std::string_view window_inner_size = "window:inner_size";
inline constexpr std::string_view window_is_maximized = "window:is_maximized";
inline constexpr std::string_view window_toggle_maximize = "window:toggle_maximize";
inline constexpr std::string_view window_close = "window:close";
inline constexpr std::string_view opener_open_url = "opener:open_url";
inline constexpr std::string_view opener_reveal_item = "opener:reveal_item";

// Granted to the window "main" for pages of the app origin only.
inline constexpr std::array core_grant{app_name, app_version, window_title, window_inner_size,
                                       window_is_maximized, window_toggle_maximize};
inline constexpr std::array opener_grant{opener_open_url, opener_reveal_item};

}  // namespace zanfora::commands
