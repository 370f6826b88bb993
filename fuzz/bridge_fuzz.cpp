// The bridge: a command name, then after the first newline the argument text,
// dispatched as an authenticated call of the main window (as a page would
// send it) and once more as a bytes payload.
#include "core/bridge/bridge.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Answers like a window but does nothing: the fuzzer must not open or close anything.
struct QuietHost final : zanfora::HostServices {
    std::string window_title() override { return "Zanfora"; }
    zanfora::InnerSize window_inner_size() override { return {1280, 800}; }
    bool window_is_maximized() override { return false; }
    void window_toggle_maximize() override {}
    void window_close() override {}
    zanfora::Failure open_url(const std::string&) override { return std::nullopt; }
    zanfora::Failure reveal_item(const std::string&) override { return std::nullopt; }
};

constexpr const char* kKey = "fuzz-key";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietHost host;
    static const zanfora::Bridge bridge(host, kKey);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto newline = text.find('\n');
    const std::string command = text.substr(0, newline);
    const std::string args = newline == std::string::npos ? std::string() : text.substr(newline + 1);
    (void)bridge.dispatch(zanfora::Call{kKey, command, args, false, "zanfora://localhost", "main"});
    (void)bridge.dispatch(zanfora::Call{kKey, command, args, true, "zanfora://localhost", "main"});
    return 0;
}
