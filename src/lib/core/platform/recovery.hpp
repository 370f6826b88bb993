// When the web content process ends unexpectedly (a crash, the memory limit) the window would be
// left without a page. The page is loaded again instead, which brings the user back to the project
// as it was last saved; a page that keeps ending its process is not reloaded forever.
#pragma once

#include <chrono>
#include <deque>

namespace zanfora {

class ReloadBudget {
public:
    using Clock = std::chrono::steady_clock;

    // At most `reloads` reloads within any `window` of time.
    ReloadBudget(int reloads, Clock::duration window) : reloads_(reloads), window_(window) {}

    // Whether the page may be loaded again after an end at `now`; counts the reload when it may.
    bool take(Clock::time_point now);

private:
    int reloads_;
    Clock::duration window_;
    std::deque<Clock::time_point> recent_;
};

}  // namespace zanfora
