#include "core/platform/drop.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace zanfora {
namespace {

struct GFree {
    void operator()(gpointer p) const noexcept { g_free(p); }
};
using Chars = std::unique_ptr<gchar, GFree>;

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

std::string name_of(const DropEntry& entry) {
    if (!entry.path) return entry.uri;
    return Chars(g_filename_display_basename(entry.path->c_str())).get();
}

}  // namespace

std::optional<std::string> local_path_of(const std::string& uri) {
    gchar* host = nullptr;
    Chars path(g_filename_from_uri(uri.c_str(), &host, nullptr));
    Chars host_owned(host);
    if (!path) return std::nullopt;
    if (host && g_ascii_strcasecmp(host, "localhost") != 0) return std::nullopt;
    return std::string(path.get());
}

std::vector<DropEntry> read_uri_list(std::string_view text) {
    std::vector<DropEntry> entries;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        DropEntry entry{std::string(line), local_path_of(std::string(line)), {}};
        entry.name = name_of(entry);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string drop_script(const std::vector<DroppedFile>& files) {
    auto list = nlohmann::json::array();
    for (const DroppedFile& file : files) {
        nlohmann::json data = nullptr;
        if (file.bytes) {
            Chars base64(g_base64_encode(reinterpret_cast<const guchar*>(file.bytes->data()), file.bytes->size()));
            data = base64.get();
        }
        list.push_back({{"name", file.name},
                        {"size", file.size},
                        {"data", std::move(data)},
                        {"error", file.error.empty() ? nlohmann::json(nullptr) : nlohmann::json(file.error)}});
    }
    // JSON is a JavaScript expression; names that are not valid UTF-8 are shown with U+FFFD.
    const std::string detail =
        nlohmann::json{{"files", std::move(list)}}.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    return std::string("window.dispatchEvent(new CustomEvent('") + kDropEvent + "', {detail: " + detail + "}));";
}

}  // namespace zanfora
