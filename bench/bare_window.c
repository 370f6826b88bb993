/* The smallest comparable program: one GTK window with a WebKitGTK view that loads an empty page
 * from a custom scheme. The benchmarks start it the way they start the editor and measure the same
 * marks (process start to the page's script, and the memory of the process tree). It accepts
 * WebDriver automation so both programs are measured through the same driver. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <string.h>

static const char kPage[] =
    "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>bare</title></head><body>"
    "<script>window.zbMark = performance.timeOrigin + performance.now();</script></body></html>";

static GtkWidget* g_view;

static void on_scheme(WebKitURISchemeRequest* req, gpointer user) {
  (void)user;
  GInputStream* body = g_memory_input_stream_new_from_data(kPage, (gssize)strlen(kPage), NULL);
  WebKitURISchemeResponse* r = webkit_uri_scheme_response_new(body, (gint64)strlen(kPage));
  webkit_uri_scheme_response_set_content_type(r, "text/html");
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(h, "Content-Type", "text/html");
  webkit_uri_scheme_response_set_http_headers(r, h);
  webkit_uri_scheme_request_finish_with_response(req, r);
  g_object_unref(r);
  g_object_unref(body);
}

static WebKitWebView* on_create_web_view(WebKitAutomationSession* s, gpointer user) {
  (void)s; (void)user;
  return WEBKIT_WEB_VIEW(g_view);
}

static void on_automation(WebKitWebContext* ctx, WebKitAutomationSession* s, gpointer user) {
  (void)ctx; (void)user;
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "bare-window");
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(s, info);
  webkit_application_info_unref(info);
  g_signal_connect(s, "create-web-view", G_CALLBACK(on_create_web_view), NULL);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const char* data = g_get_user_data_dir();
  const char* cache = g_get_user_cache_dir();
  char* data_dir = g_build_filename(data, "bare-window", NULL);
  char* cache_dir = g_build_filename(cache, "bare-window", NULL);
  WebKitWebsiteDataManager* dm = webkit_website_data_manager_new(
      "base-data-directory", data_dir, "base-cache-directory", cache_dir, NULL);
  WebKitWebContext* ctx = webkit_web_context_new_with_website_data_manager(dm);
  g_object_unref(dm);
  webkit_web_context_register_uri_scheme(ctx, "bare", on_scheme, NULL, NULL);
  webkit_web_context_set_automation_allowed(ctx, TRUE);
  g_signal_connect(ctx, "automation-started", G_CALLBACK(on_automation), NULL);

  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(win), 1280, 800);
  gtk_window_set_title(GTK_WINDOW(win), "bare");
  g_view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ctx,
                                   "is-controlled-by-automation", TRUE, NULL));
  gtk_container_add(GTK_CONTAINER(win), g_view);
  g_signal_connect(win, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_signal_connect_swapped(g_view, "close", G_CALLBACK(gtk_widget_destroy), win);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(g_view), "bare://localhost/index.html");
  gtk_widget_show_all(win);
  gtk_main();
  g_object_unref(ctx);
  g_free(data_dir);
  g_free(cache_dir);
  return 0;
}
