// Files dropped on the window from another program (a file manager's selection, offered as
// `text/uri-list`) are the host's: it reads them and hands the whole drop to the page as one
// "hostdrop" event (core/platform/drop.hpp). WebKitGTK shows such a drop to the page without its
// files (no "Files" type, an empty `files` list and an empty URI list), and its own handling of the
// drop would be to load the file as a page; the web view never sees these drags at all. Drags that
// start inside the page (a selected text) stay the web view's.
#pragma once

#include <webkit2/webkit2.h>

namespace zanfora::gtk {

void take_file_drops(WebKitWebView* view);

}  // namespace zanfora::gtk
