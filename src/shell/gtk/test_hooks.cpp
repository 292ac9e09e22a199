/*
 * Runs text commands against the live window and web view, and writes an answer line for each.
 * install_test_hooks opens a channel on standard input and, when asked, a Unix socket whose
 * connections get a channel each. on_input takes a line from a channel and run_command carries it
 * out. Commands other than eval are answered before run_command returns; eval is answered later
 * from on_eval_done, so answers can come out of order and are matched by their sequence.
 */
#include "shell/gtk/test_hooks.h"

#include <glib-unix.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace calmeria::shell::gtk {
namespace {

// One source of commands and the place its answers go. Shared with the evaluations still running,
// so that a connection that goes away before its answer leaves nothing dangling.
struct Channel {
  Channel(TestHookTarget* hook_target, int answer_fd, bool owns)
      : target(hook_target), out_fd(answer_fd), owns_fd(owns) {}
  // Not copyable: two copies owning one descriptor would close it twice.
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel() {
    // An accepted socket is closed here, once its watch and its last pending evaluation have let
    // go of the channel. Standard output is not owned and stays open.
    if (owns_fd) close(out_fd);
  }
  TestHookTarget* target;
  int out_fd;
  bool owns_fd;
};
using ChannelRef = std::shared_ptr<Channel>;

void answer(const Channel& channel, const std::string& sequence, std::string_view status,
            const std::string& detail) {
  std::string line = sequence + " " + std::string(status) + " " + detail + "\n";
  if (channel.out_fd == STDOUT_FILENO) std::fflush(stdout);  // after the load events already printed
  std::string_view rest = line;
  // write may take only part of the line: if 12 of 20 bytes go out, the other 8 are sent on the
  // next turn. An interrupted call is simply repeated.
  while (!rest.empty()) {
    const ssize_t written = write(channel.out_fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the reader went away
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Travels through WebKit as the callback's user data. Its ChannelRef keeps the answer's descriptor
// open even if the input watch has ended meanwhile.
struct PendingEval {
  ChannelRef channel;
  std::string sequence;
};

void on_eval_done(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the object allocated in run_command, so that both return paths free it.
  std::unique_ptr<PendingEval> pending(static_cast<PendingEval*>(data));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (value == nullptr) {
    answer(*pending->channel, pending->sequence, "error",
           error != nullptr ? error->message : "unknown error");
    if (error != nullptr) g_error_free(error);
    return;
  }
  // A script that returns nothing yields undefined, which has no JSON form; it is answered as
  // null.
  std::string json = "null";
  if (!jsc_value_is_undefined(value)) {
    char* text = jsc_value_to_json(value, 0);
    if (text != nullptr) json = text;
    g_free(text);
  }
  g_object_unref(value);
  answer(*pending->channel, pending->sequence, "ok", json);
}

// Splits the line at its first two spaces: "7 eval return 1 + 1" gives sequence "7", verb "eval"
// and argument "return 1 + 1", whose own spaces are kept. Missing parts come out empty, so "7"
// alone is answered as an unknown command.
void run_command(const ChannelRef& channel, const std::string& line) {
  TestHookTarget& target = *channel->target;
  const std::size_t first_space = line.find(' ');
  const std::string sequence = line.substr(0, first_space);
  const std::string rest = first_space == std::string::npos ? "" : line.substr(first_space + 1);
  const std::size_t second_space = rest.find(' ');
  const std::string verb = rest.substr(0, second_space);
  const std::string argument = second_space == std::string::npos ? "" : rest.substr(second_space + 1);

  if (verb == "eval") {
    // The length -1 tells WebKit that the script is NUL-terminated. The null world name runs it in
    // the page's own script world, where it sees the page's globals.
    webkit_web_view_call_async_javascript_function(target.view, argument.c_str(), -1, nullptr, nullptr,
                                                   nullptr, nullptr, on_eval_done,
                                                   new PendingEval{channel, sequence});
  } else if (verb == "tray") {
    target.menu_choice(argument);
    answer(*channel, sequence, "ok", "null");
  } else if (verb == "click") {
    target.primary_click();
    answer(*channel, sequence, "ok", "null");
  } else if (verb == "close") {
    // The close request is delivered from an idle callback: let it run before answering.
    gtk_window_close(target.window);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    answer(*channel, sequence, "ok", "null");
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
    answer(*channel, sequence, "ok", state.dump());
  } else {
    answer(*channel, sequence, "error", "unknown test command: " + verb);
  }
}

// Handles one line per call. Input is looked at before hang-up, so commands sent just before the
// other end closed still run. Returning G_SOURCE_REMOVE drops the watch, which frees its
// ChannelRef.
gboolean on_input(GIOChannel* io, GIOCondition condition, gpointer data) {
  const ChannelRef& channel = *static_cast<ChannelRef*>(data);
  if ((condition & G_IO_IN) != 0) {
    gchar* line = nullptr;
    gsize length = 0;
    const GIOStatus status = g_io_channel_read_line(io, &line, &length, nullptr, nullptr);
    if (status == G_IO_STATUS_NORMAL && line != nullptr) {
      // The line read includes its terminator; "\n" and "\r\n" are both stripped. A blank line is
      // skipped without an answer.
      std::string text(line, length);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      if (!text.empty()) run_command(channel, text);
    }
    g_free(line);
    if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) return G_SOURCE_REMOVE;
    return G_SOURCE_CONTINUE;
  }
  return G_SOURCE_REMOVE;  // hang-up: the test driver went away
}

// Reads commands from `in_fd` for as long as it stays open; answers go to the channel's descriptor.
void watch_channel(int in_fd, ChannelRef channel) {
  // The GIOChannel does not close `in_fd` when it is freed: for a socket, the Channel does that.
  GIOChannel* io = g_io_channel_unix_new(in_fd);
  g_io_add_watch_full(io, G_PRIORITY_DEFAULT, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                      on_input, new ChannelRef(std::move(channel)),
                      [](gpointer data) { delete static_cast<ChannelRef*>(data); });
  g_io_channel_unref(io);  // the watch keeps its own reference
}

struct SocketListener {
  TestHookTarget* target;
  int fd;
};

gboolean on_connection(gint fd, GIOCondition, gpointer data) {
  auto* listener = static_cast<SocketListener*>(data);
  const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  // The socket serves both ways, as input and as answer descriptor, and the new Channel owns it. A
  // failed accept leaves the listener running.
  if (client >= 0) watch_channel(client, std::make_shared<Channel>(listener->target, client, true));
  return G_SOURCE_CONTINUE;
}

// Listens on the Unix socket at `path` (replacing a stale one); a failure is reported and ignored.
void listen_on_socket(TestHookTarget* target, const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for its terminating NUL: with Linux's 108-byte field, 107 characters is
  // the longest accepted.
  if (path.size() >= sizeof address.sun_path) {
    std::fprintf(stderr, "[TestHooks] control socket path too long: %s\n", path.c_str());
    return;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // bind refuses a path that already exists, even when no process listens on it any more.
  unlink(path.c_str());
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 4) != 0) {
    std::fprintf(stderr, "[TestHooks] cannot listen on %s: %s\n", path.c_str(), std::strerror(errno));
    if (fd >= 0) close(fd);
    return;
  }
  g_unix_fd_add(fd, G_IO_IN, on_connection, new SocketListener{target, fd});
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::printf("event load-finished %s\n", webkit_web_view_get_uri(view));
  // Output to a pipe is buffered in blocks; without the flush the reader would wait for the event.
  std::fflush(stdout);
}

}  // namespace

void install_test_hooks(TestHookTarget target) {
  if (target.view == nullptr || target.window == nullptr) return;
  // Channels and the socket listener hold plain pointers to the target, so it needs an address
  // that outlasts this call.
  auto* kept = new TestHookTarget(std::move(target));  // lives as long as the process
  g_signal_connect(kept->view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  watch_channel(STDIN_FILENO, std::make_shared<Channel>(kept, STDOUT_FILENO, false));
  if (const char* socket_path = std::getenv("CALMERIA_TEST_CONTROL_SOCKET");
      socket_path != nullptr && *socket_path) {
    listen_on_socket(kept, socket_path);
  }
}

void add_test_page_script(std::vector<std::string>& page_scripts) {
  const char* path = std::getenv("CALMERIA_TEST_PAGE_SCRIPT");
  if (path == nullptr || *path == '\0') return;
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "[TestHooks] cannot read the test page script %s\n", path);
    return;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // Added at the end, so it comes after the scripts already in the list.
  page_scripts.push_back(text.str());
}

}  // namespace calmeria::shell::gtk
