// Files dropped on the window. File managers offer their selection as `text/uri-list` (RFC 2483):
// one URI a line, CRLF between lines, "#" lines as comments; local files are file:// URIs with their
// bytes percent-encoded. The host reads the files and hands the whole drop to the page in one event,
// in the order dropped, so that the page decides what each file is (a project, later an image).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanfora {

// The DOM event on `window` that carries a drop; detail {files: [{name, size, data, error}]}.
inline constexpr const char* kDropEvent = "hostdrop";

// The content one dropped file may bring into the page (as Base64 text in the event); a larger file
// comes as its name and size only, with the reason.
inline constexpr std::uint64_t kMaxDroppedFileBytes = 64u << 20;

struct DropEntry {
    std::string uri;
    std::optional<std::string> path;  // the local file it names; none for anything else
    std::string name;                 // for the user: the file's name as text, or the URI
};

// The entries of a uri-list, in order: lines cut at CR and LF (LF alone is taken too), surrounding
// blanks cut, empty and comment lines skipped.
std::vector<DropEntry> read_uri_list(std::string_view text);

// The local path of a file:// URI (no host or "localhost"), percent-decoded; none for another
// scheme, another host or a broken escape.
std::optional<std::string> local_path_of(const std::string& uri);

struct DroppedFile {
    std::string name;
    std::uint64_t size = 0;
    std::optional<std::string> bytes;  // the content, when read
    std::string error;                 // why it was not read; empty when it was
};

// The script that dispatches the drop to the page: data as Base64 (null when not read), error as
// text (null when read).
std::string drop_script(const std::vector<DroppedFile>& files);

}  // namespace zanfora
