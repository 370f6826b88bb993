// Serving: any address the web view may ask for, as the URL itself and as a
// path below the app origin.
#include "core/assets/serve.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)zanfora::serve(text);
    (void)zanfora::serve("zanfora://localhost/" + text);
    return 0;
}
