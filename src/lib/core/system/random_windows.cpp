/*
 * Fills the buffer from the system's preferred CNG generator, piece by piece.
 */
#include "core/system/random.hpp"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

namespace zanfora {

bool fill_random(unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        // At most 1 MiB a call, so the cast to ULONG cannot truncate.
        const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(count, 1u << 20));
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return false;
        bytes += chunk;
        count -= chunk;
    }
    return true;
}

}  // namespace zanfora
