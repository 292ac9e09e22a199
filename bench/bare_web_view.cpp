// The floor under the host's figures: a bare WebKitGTK window, one web view, serving the files of a
// directory over its own scheme, with nothing of the host (no bridge, tray, settings, page scripts).
// The benchmarks start it beside the host: what it costs to start or to play, the host cannot go under.
//
//   calmeria_bench_bare_web_view DIR URL
//
// Prints "event load-finished" when the page's load event has fired. Media may play without a click.
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string served_root;

const char* mime_type_of(const std::string& path) {
  const auto ends_with = [&path](const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    return path.size() >= length && path.compare(path.size() - length, length, suffix) == 0;
  };
  if (ends_with(".html")) return "text/html";
  if (ends_with(".js")) return "text/javascript";
  if (ends_with(".css")) return "text/css";
  if (ends_with(".mp3")) return "audio/mpeg";
  return "application/octet-stream";
}

void serve_file(WebKitURISchemeRequest* request, gpointer /*data*/) {
  const char* requested = webkit_uri_scheme_request_get_path(request);
  std::string path =
      served_root + (requested == nullptr || std::strcmp(requested, "/") == 0 ? "/index.html" : requested);
  gchar* body = nullptr;
  gsize length = 0;
  if (path.find("..") != std::string::npos || !g_file_get_contents(path.c_str(), &body, &length, nullptr)) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GInputStream* stream = g_memory_input_stream_new_from_data(body, static_cast<gssize>(length), g_free);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(length), mime_type_of(path));
  g_object_unref(stream);
}

void on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer /*data*/) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::printf("event load-finished\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIR URL\n", argv[0]);
    return 2;
  }
  served_root = argv[1];
  gtk_init(nullptr, nullptr);

  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "calmeria", serve_file, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "calmeria");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "calmeria");

  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "website-policies", policies, nullptr));
  g_object_unref(policies);
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(view, argv[2]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
