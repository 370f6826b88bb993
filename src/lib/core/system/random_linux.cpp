/*
 * Loops over getrandom until the buffer is full, since one call may deliver fewer bytes than
 * asked.
 */
#include "core/system/random.hpp"

#include <cerrno>
#include <sys/random.h>

namespace zanfora {

bool fill_random(unsigned char* bytes, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = getrandom(bytes + got, count - got, 0);
        if (n < 0) {
            // Interrupted by a signal: ask again.
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace zanfora
