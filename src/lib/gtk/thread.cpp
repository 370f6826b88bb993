/*
 * Runs a function on a thread with a chosen stack size and blocks the caller until it ends.
 */
#include "gtk/thread.hpp"

#include <pthread.h>

namespace zanfora::gtk {
namespace {

struct Job {
    const char* name;
    std::function<void()> work;
};

void* start(void* data) {
    auto* job = static_cast<Job*>(data);
    pthread_setname_np(pthread_self(), job->name);  // at most 15 characters; longer names are refused
    job->work();
    return nullptr;
}

}  // namespace

bool run_joined_thread(const char* name, std::size_t stack_bytes, std::function<void()> work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    // The job sits on this stack frame and the new thread only borrows it, which works because the
    // join below comes before the return.
    Job job{name, std::move(work)};
    pthread_t thread;
    // A stack size the system refuses counts as a failure, and no thread is started.
    const bool created = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                         pthread_create(&thread, &attributes, start, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (!created) return false;
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace zanfora::gtk
