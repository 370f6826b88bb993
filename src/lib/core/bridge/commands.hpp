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
//   core, not granted:  "window:close" and the rest of `core_set` below
//     (answered "not allowed by ACL"; every other unknown name is "not found")
//   opener set, granted:
//     "opener:open_url"    {url: string}  -> null; only "mailto:*", "tel:*", "http://*", "https://*"
//     "opener:reveal_item" {path: string} -> null
//   store set, granted (the host's copy of the saved record, core/platform/saved_copy.hpp):
//     "store:keep_saved"   {text: string} -> {failure: string | null, attempts}, the last write's
//                          outcome; the text is written later, off the UI thread
//     "store:read_saved"   -> {current, previous: {generation, bytes} | null, failure, attempts};
//                          {copy: "current" | "previous"} -> {text: string | null, damaged: [string]}
//     "store:forget_saved" -> null (the reset)
//                          each answers {kept: false} where the backend keeps no copy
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
inline constexpr std::string_view store_keep_saved = "store:keep_saved";
inline constexpr std::string_view store_read_saved = "store:read_saved";
inline constexpr std::string_view store_forget_saved = "store:forget_saved";

// Granted to the window "main" for pages of the app origin only.
inline constexpr std::array core_grant{app_name, app_version, window_title, window_inner_size,
                                       window_is_maximized, window_toggle_maximize};
inline constexpr std::array opener_grant{opener_open_url, opener_reveal_item};
inline constexpr std::array store_grant{store_keep_saved, store_read_saved, store_forget_saved};

// The shell's own core commands that no grant covers: the window and web view
// commands that change, move, hide or close them, and showing or hiding the
// application. None of them runs; they are known so that a call
// is told it is refused rather than that the name does not exist.
inline constexpr std::string_view core_refused[] = {
    window_close, "window:destroy", "window:create", "window:minimize", "window:unminimize",
    "window:maximize", "window:unmaximize", "window:show", "window:hide", "window:set_title",
    "window:set_size", "window:set_min_size", "window:set_max_size", "window:set_position",
    "window:center", "window:set_fullscreen", "window:set_focus", "window:set_resizable",
    "window:set_maximizable", "window:set_minimizable", "window:set_closable", "window:set_decorations",
    "window:set_shadow", "window:set_always_on_top", "window:set_always_on_bottom", "window:set_icon",
    "window:set_skip_taskbar", "window:set_cursor_grab", "window:set_cursor_visible",
    "window:set_cursor_icon", "window:set_cursor_position", "window:set_ignore_cursor_events",
    "window:start_dragging", "window:request_user_attention", "window:set_progress_bar",
    "webview:create_webview", "webview:webview_close", "webview:set_webview_size",
    "webview:set_webview_position", "webview:set_webview_focus", "webview:set_webview_zoom",
    "app:show", "app:hide"};

}  // namespace zanfora::commands
