/*
 * Expired times leave the front of the queue, which relies on calls arriving in time order; a
 * refusal is not recorded.
 */
#include "core/platform/recovery.hpp"

namespace zanfora {

bool ReloadBudget::take(Clock::time_point now) {
    while (!recent_.empty() && now - recent_.front() >= window_) recent_.pop_front();
    if (static_cast<int>(recent_.size()) >= reloads_) return false;
    recent_.push_back(now);
    return true;
}

}  // namespace zanfora
