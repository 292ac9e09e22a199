#include "shell/gtk/test_hooks.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace calmeria::shell::gtk {
namespace {

void answer(const std::string& sequence, std::string_view status, const std::string& detail) {
  std::printf("%s %.*s %s\n", sequence.c_str(), static_cast<int>(status.size()), status.data(), detail.c_str());
  std::fflush(stdout);
}

struct PendingEval {
  std::string sequence;
};

void on_eval_done(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingEval> pending(static_cast<PendingEval*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (value == nullptr) {
    answer(pending->sequence, "error", error != nullptr ? error->message : "unknown error");
    if (error != nullptr) g_error_free(error);
    return;
  }
  std::string json = "null";
  if (!jsc_value_is_undefined(value)) {
    char* text = jsc_value_to_json(value, 0);
    if (text != nullptr) json = text;
    g_free(text);
  }
  g_object_unref(value);
  answer(pending->sequence, "ok", json);
}

void run_command(TestHookTarget& target, const std::string& line) {
  const std::size_t first_space = line.find(' ');
  const std::string sequence = line.substr(0, first_space);
  const std::string rest = first_space == std::string::npos ? "" : line.substr(first_space + 1);
  const std::size_t second_space = rest.find(' ');
  const std::string verb = rest.substr(0, second_space);
  const std::string argument = second_space == std::string::npos ? "" : rest.substr(second_space + 1);

  if (verb == "eval") {
    webkit_web_view_call_async_javascript_function(target.view, argument.c_str(), -1, nullptr, nullptr, nullptr,
                                                   nullptr, on_eval_done, new PendingEval{sequence});
  } else if (verb == "tray") {
    target.menu_choice(argument);
    answer(sequence, "ok", "null");
  } else if (verb == "click") {
    target.primary_click();
    answer(sequence, "ok", "null");
  } else if (verb == "close") {
    // The close request is delivered from an idle callback: let it run before answering.
    gtk_window_close(target.window);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    answer(sequence, "ok", "null");
  } else if (verb == "state") {
    int width = 0;
    int height = 0;
    gtk_window_get_size(target.window, &width, &height);
    nlohmann::json state{{"visible", gtk_widget_get_visible(GTK_WIDGET(target.window)) != FALSE},
                         {"skipTaskbar", gtk_window_get_skip_taskbar_hint(target.window) != FALSE},
                         {"skipPager", gtk_window_get_skip_pager_hint(target.window) != FALSE},
                         {"accessoryMode", target.accessory_mode()},
                         {"width", width},
                         {"height", height},
                         {"title", gtk_window_get_title(target.window)}};
    answer(sequence, "ok", state.dump());
  } else {
    answer(sequence, "error", "unknown test command: " + verb);
  }
}

gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer data) {
  auto* target = static_cast<TestHookTarget*>(data);
  if ((condition & G_IO_IN) != 0) {
    gchar* line = nullptr;
    gsize length = 0;
    const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
    if (status == G_IO_STATUS_NORMAL && line != nullptr) {
      std::string text(line, length);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      if (!text.empty()) run_command(*target, text);
    }
    g_free(line);
    if (status == G_IO_STATUS_EOF) return G_SOURCE_REMOVE;
    return G_SOURCE_CONTINUE;
  }
  return G_SOURCE_REMOVE;  // hang-up: the test driver went away
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::printf("event load-finished %s\n", webkit_web_view_get_uri(view));
  std::fflush(stdout);
}

}  // namespace

void install_test_hooks(TestHookTarget target) {
  if (target.view == nullptr || target.window == nullptr) return;
  auto* kept = new TestHookTarget(std::move(target));  // lives as long as the process
  g_signal_connect(kept->view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input, kept);
}

}  // namespace calmeria::shell::gtk
