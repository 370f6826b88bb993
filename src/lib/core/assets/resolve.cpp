/*
 * Maps a requested URL to the key of a packed file. The URL is reduced to a decoded relative path,
 * then a few candidate keys are tried in order, ending with the start page, so an unknown path
 * still resolves while that page exists.
 */
#include "core/assets/resolve.hpp"

#include "core/assets/table.hpp"
#include "core/assets/utf8.hpp"
#include "core/identity.hpp"
#include "core/text/hex.hpp"

namespace zanfora {

namespace {

// "%" + two hex digits -> that byte; anything else stays as it is.
std::string percent_decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A cut-off escape such as "%4" at the end is copied unchanged. "%41" gives 4 * 16 + 1 =
        // 65, "A".
        const int high = i + 2 < s.size() ? hex_digit_value(s[i + 1]) : -1;
        const int low = i + 2 < s.size() ? hex_digit_value(s[i + 2]) : -1;
        if (s[i] == '%' && high >= 0 && low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::string requested_path(std::string_view url) {
    // Cut before decoding, so an escaped "%3F" stays part of the path.
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    if (path.starts_with(identity::origin)) path.remove_prefix(identity::origin.size());
    if (path.ends_with('/')) path.remove_suffix(1);
    std::string decoded = utf8_make_valid(percent_decode(path));
    if (decoded.empty()) return std::string(identity::start_page);
    if (decoded.front() == '/') decoded.erase(0, 1);
    return decoded;
}

std::optional<Resolved> resolve(std::string_view url, const KeyExists& exists) {
    std::string path = requested_path(url);
    // "about" tries "/about", "/about.html", then "/about/index.html".
    const std::string candidates[] = {
        "/" + path,
        "/" + path + ".html",
        "/" + path + "/index.html",
        "/" + std::string(identity::start_page),
    };
    for (const auto& key : candidates) {
        if (exists(key)) return Resolved{key, std::move(path)};
    }
    return std::nullopt;
}

std::optional<Resolved> resolve(std::string_view url) { return resolve(url, has_asset); }

}  // namespace zanfora
