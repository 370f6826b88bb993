/*
 * Follows each download of a web context from start to finish and reports the outcome through the
 * notice. One heap-allocated Transfer is shared by the three handlers of a download: choosing the
 * destination fills in its path, a failure records a reason or a cancellation, and the finish
 * handler reads both, judges the result and frees it. Nothing may touch the Transfer after that,
 * so the finish handler must come last.
 */
#include "gtk/downloads.hpp"

#include "core/platform/download_check.hpp"
#include "core/platform/downloads.hpp"
#include "gtk/handles.hpp"

#include <glib/gstdio.h>
#include <sys/statvfs.h>

#include <memory>

namespace zanfora::gtk {
namespace {

// One download in flight; freed when WebKit reports it finished.
struct Transfer {
    Notice* notice = nullptr;
    std::string path;         // where it is being written; empty until decided
    std::string failure;      // set by "failed", which comes before "finished"
    bool cancelled = false;
};

// For messages only: a file name need not be valid UTF-8 and the display form may differ from it,
// so file operations keep using the raw path.
std::string display_path(const std::string& path) {
    OwnedChars shown(g_filename_display_name(path.c_str()));
    return shown.get();
}

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer data) {
    auto* transfer = static_cast<Transfer*>(data);
    const std::string dir = downloads_dir();
    if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) {
        // The reason is stored before the cancel, because cancelling raises "failed" with the
        // cancelled-by-user code. on_failed sees the text already set and leaves it, so this is
        // reported as a failure and not dropped as the user's own cancellation.
        transfer->failure = "cannot create the folder " + display_path(dir);
        webkit_download_cancel(download);
        return TRUE;
    }
    transfer->path = unique_download_path(dir, suggested ? suggested : "", [](const std::string& p) {
        return g_file_test(p.c_str(), G_FILE_TEST_EXISTS) != FALSE;
    });
    webkit_download_set_allow_overwrite(download, FALSE);
    webkit_download_set_destination(download, transfer->path.c_str());
    return TRUE;
}

void on_failed(WebKitDownload*, GError* error, gpointer data) {
    auto* transfer = static_cast<Transfer*>(data);
    if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER) &&
        transfer->failure.empty()) {
        transfer->cancelled = true;
        return;
    }
    if (transfer->failure.empty()) transfer->failure = error ? error->message : "unknown error";
}

std::optional<std::uint64_t> file_size(const std::string& path) {
    GStatBuf info;
    if (path.empty() || g_stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::uint64_t> free_bytes(const std::string& dir) {
    struct statvfs info {};
    if (statvfs(dir.c_str(), &info) != 0) return std::nullopt;
    // f_bavail counts blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096
    // bytes give 4096000. The cast comes first so that the product is computed in 64 bits.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

// Whole or not at all: the web view reports a download finished even where the disk took only part
// of it. The path was free when it was chosen, so whatever is there now is this download's.
void on_finished(WebKitDownload* download, gpointer data) {
    std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(data));
    if (transfer->cancelled) return;
    // The path is still empty when the download failed before a destination was chosen; the free
    // space is then measured in the default folder, and there is no file to remove below.
    const std::string dir =
        transfer->path.empty() ? downloads_dir() : OwnedChars(g_path_get_dirname(transfer->path.c_str())).get();
    const DownloadFacts facts{webkit_download_get_received_data_length(download), file_size(transfer->path),
                              free_bytes(dir), display_path(dir), transfer->failure};
    if (const auto problem = download_problem(facts)) {
        if (!transfer->path.empty()) g_remove(transfer->path.c_str());
        g_printerr("zanfora: download failed: %s\n", problem->c_str());
        transfer->notice->show("Download failed: " + *problem);
        return;
    }
    transfer->notice->show("Saved to " + display_path(transfer->path));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    auto* transfer = new Transfer;
    transfer->notice = static_cast<Notice*>(data);
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), transfer);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), transfer);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), transfer);
}

}  // namespace

std::string downloads_dir() {
    if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) return dir;
    OwnedChars fallback(g_build_filename(g_get_home_dir(), "Downloads", nullptr));
    return fallback.get();
}

void handle_downloads(WebKitWebContext* context, Notice& notice) {
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), &notice);
}

}  // namespace zanfora::gtk
