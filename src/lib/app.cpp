/*
 * Runs the start-up as one fixed sequence and reaches the platform only through Backend. The page
 * scripts and icon are checked and built on a separate thread before the toolkit is initialised,
 * so a bad packed file ends the program before a display is needed. After that the profile is
 * claimed, the window opened and the event loop entered. One key drawn per run goes to both the
 * bridge and the page's interface script. Fatal failures are written to standard error and exit
 * with 101.
 */
#include "app.hpp"

#include "core/assets/table.hpp"
#include "core/bridge/commands.hpp"
#include "core/identity.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <exception>
#include <iterator>
#include <string_view>
#include <variant>

namespace zanfora {
namespace {

// The thread failure message in run() spells this size out as 8MiB, so the two must change
// together.
constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;
constexpr std::uint32_t kWindowIconSize = 16;
constexpr int kFatalExit = 101;

void say(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// std::exit does not unwind the stack: locals of run(), the backend among them, are not destroyed
// on this path.
[[noreturn]] void die(const std::string& line) {
    say(line);
    std::exit(kFatalExit);
}

// For example, place "building the application" and description "no display" give "error while
// running application: building the application: no display".
std::string while_running(std::string_view place, const std::string& description) {
    return "error while running application: " + std::string(place) + ": " + description;
}

[[noreturn]] void die_while(std::string_view place, const std::string& description) {
    die(while_running(place, description));
}

// The builder's settings (steps 2 to 4 of the start-up).
struct Builder {
    std::string key;
    bool opener_link_script = false;
};

// Step 5, off the main thread: nothing here may touch the toolkit.
std::variant<AppContext, std::string> build_context(const Builder& builder, const Backend& backend) {
    // Asset keys start with a slash and the start page's name is held without one.
    const std::string start_key = "/" + std::string(identity::start_page);
    if (!has_asset(start_key)) return "the packed files have no " + start_key;
    AppContext context;
    context.window_icon_png = window_icon_png();
    if (!is_rgba_png(context.window_icon_png, kWindowIconSize))
        return std::string("the window icon is not a 16x16 RGBA PNG");
    // Goes first because page scripts run in order and this one defines window.__HOST__, which the
    // link script calls on a click.
    context.page_scripts.push_back(backend.host_interface_script(builder.key));
    if (builder.opener_link_script) context.page_scripts.push_back(link_click_script());
    return context;
}

// Big-endian, as PNG stores numbers: 00 00 00 10 gives 16. The caller must ensure that at + 3 is
// in range. Each byte is widened to unsigned before the shift, since a high byte moved by 24 would
// not fit a signed int.
std::uint32_t read_be32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

}  // namespace

bool is_rgba_png(std::span<const std::uint8_t> png, std::uint32_t size) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kHeader[] = {'I', 'H', 'D', 'R'};
    // 33 is 8 bytes of signature plus the chunk's length (4), type (4), data (13) and checksum
    // (4). This check keeps every fixed offset below in range: type at 12, width at 16, height at
    // 20, bit depth at 24, colour type at 25.
    if (png.size() < 33) return false;  // signature, then the IHDR chunk
    if (!std::equal(std::begin(kSignature), std::end(kSignature), png.begin())) return false;
    if (!std::equal(std::begin(kHeader), std::end(kHeader), png.begin() + 12)) return false;
    constexpr std::uint8_t kBitDepth8 = 8, kColourRgba = 6;
    return read_be32(png, 16) == size && read_be32(png, 20) == size && png[24] == kBitDepth8 &&
           png[25] == kColourRgba;
}

std::string link_click_script() {
    // The command name is spliced into a single-quoted script string, so it must not contain a
    // quote or backslash. preventDefault() comes after all the tests, which leaves every other
    // click to the web view.
    return R"JS((() => {
  const schemes = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  document.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!anchor) return;
    if (anchor.getAttribute('target') !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(anchor.getAttribute('href'), document.baseURI); } catch { return; }
    if (!schemes.has(url.protocol)) return;
    event.preventDefault();
    window.__HOST__.invoke(')JS" +
           std::string(commands::opener_open_url) + R"JS(', { url: url.href }).catch(() => {});
  });
})();
)JS";
}

int run() {
    std::unique_ptr<Backend> backend = make_backend();

    std::optional<std::string> key = draw_run_key();
    if (!key) die_while("making the application builder", "the system's random source cannot be read");
    Builder builder{*key};
    builder.opener_link_script = true;
    const Bridge bridge(backend->services(), builder.key);

    // Three outcomes: empty when the thread stored nothing, a string for a failure, or the
    // finished context.
    std::optional<std::variant<AppContext, std::string>> built;
    // The call waits for the thread, so the lambda may capture locals by reference and built can
    // be read afterwards without a lock.
    const bool started = backend->run_joined_thread("zanfora-context", kContextStackBytes,
                                                    [&] {
                                                        // An exception leaving a thread's function would end
                                                        // the process without a message, so it becomes a
                                                        // failure text like those build_context returns.
                                                        try {
                                                            built = build_context(builder, *backend);
                                                        } catch (const std::exception& error) {
                                                            built = std::string(error.what());
                                                        }
                                                    });
    if (!started) die("unable to create thread with 8MiB stack");
    if (!built) die("the generated context failed during its creation: the context thread ended early");
    if (auto* failure = std::get_if<std::string>(&*built))
        die("the generated context failed during its creation: " + *failure);
    const AppContext& context = std::get<AppContext>(*built);

    if (Failure failed = backend->init()) die_while("building the application", *failed);
    const auto claim = backend->claim_profile();
    if (const auto* failed = std::get_if<std::string>(&claim)) {
        // Said on standard error first: the dialog waits for the user.
        say(while_running("building the application", *failed));
        backend->tell_fatal(*failed);
        std::exit(kFatalExit);
    }
    if (!std::get<bool>(claim)) return 0;  // one program, one project: the running one carries on
    if (Failure failed = backend->open_main_window(context, bridge))
        die_while("creating the window " + std::string(identity::window_label), *failed);
    // context and bridge are locals of run(), so they stay alive until the event loop has
    // returned.
    return backend->run_event_loop();
}

}  // namespace zanfora
