// The host's start-up sequence, free of any toolkit: the platform's part sits
// behind `Backend`, which each platform implements once (here src/lib/gtk/).
#pragma once

#include "core/bridge/bridge.hpp"
#include "core/bridge/host_services.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace zanfora {

// What the start-up builds off the main thread: everything the window needs
// that is plain data.
struct AppContext {
    std::vector<std::string> page_scripts;  // run at document start in the top frame, in order
    std::span<const std::uint8_t> window_icon_png;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Runs `work` on a new thread called `name` with exactly `stack_bytes` of
    // stack and waits for it; false when no such thread can be created.
    virtual bool run_joined_thread(const char* name, std::size_t stack_bytes, std::function<void()> work) = 0;
    // The script that defines `window.__HOST__` for this platform's web view.
    virtual std::string host_interface_script(const std::string& key) const = 0;
    // The commands' view of the main window; usable before the window exists.
    virtual HostServices& services() = 0;

    // Connects to the display and the toolkit.
    virtual Failure init() = 0;
    // Makes the profile folder and takes it for this run; false when another
    // run of the program has it (that run was asked to raise its window, or the
    // user was told on standard error), and this run is to end with 0.
    virtual std::variant<bool, std::string> claim_profile() = 0;
    // Shows a start-up failure that ends the program in a dialog and waits until it is closed
    // (after init; standard error alone reaches no one who started the program from a menu).
    virtual void tell_fatal(const std::string& text) { (void)text; }
    // Creates the window, its web view (with the context's
    // scripts and `bridge`) and opens the start page.
    virtual Failure open_main_window(const AppContext& context, const Bridge& bridge) = 0;
    // Returns the exit code once the window is gone.
    virtual int run_event_loop() = 0;
};

// This platform's backend.
std::unique_ptr<Backend> make_backend();

// The 16x16 RGBA window icon, as packed into the executable.
std::span<const std::uint8_t> window_icon_png();

// The page script that hands web links to the system's handler: a click that
// is not already handled, with the primary button, without Meta or Alt, inside
// an anchor with an address, aimed at "_blank" or made with Ctrl or Shift, to
// an http, https, mailto or tel address.
std::string link_click_script();

// Whether `png` is a `size` x `size` PNG of 8-bit RGBA.
bool is_rgba_png(std::span<const std::uint8_t> png, std::uint32_t size);

// Runs the program; the exit code (fatal start-up errors never return: 101).
int run();

}  // namespace zanfora
