/*
 * Finds out whether a sound server is reachable by connecting to its Unix-domain socket and
 * closing again without sending anything. The overload without arguments reads two environment
 * variables and passes them to the other, which prefers the server string and otherwise uses the
 * runtime directory. Where there is no local socket to test, the answer is true; false means that
 * no socket it tried accepted a connection.
 */
#include "platform/sound_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace calmeria::platform {
namespace {

bool socket_accepts(const std::string& path) {
  sockaddr_un address{};
  // Requiring a shorter path leaves at least one byte of the zeroed array as the terminator, which
  // the memcpy below does not copy.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return connected;
}

// The entries of a server string: separated by spaces, each optionally preceded by "{machine id}".
std::vector<std::string_view> server_entries(std::string_view servers) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> entries;
  while (!servers.empty()) {
    const std::size_t start = servers.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    servers.remove_prefix(start);
    const std::size_t end = servers.find(' ');
    std::string_view entry = servers.substr(0, end);
    servers.remove_prefix(end == std::string_view::npos ? servers.size() : end);
    if (entry.starts_with('{')) {
      const std::size_t close = entry.find('}');
      // `{ab12}unix:/run/p` becomes `unix:/run/p`; an entry whose brace is never closed is dropped
      // whole.
      entry.remove_prefix(close == std::string_view::npos ? entry.size() : close + 1);
    }
    if (!entry.empty()) entries.push_back(entry);
  }
  return entries;
}

}  // namespace

bool sound_server_answers(std::optional<std::string_view> pulse_server,
                          std::optional<std::string_view> runtime_dir) {
  if (!pulse_server || pulse_server->empty()) {
    if (!runtime_dir || runtime_dir->empty()) return true;
    return socket_accepts(std::string(*runtime_dir) + "/pulse/native");
  }
  const std::vector<std::string_view> entries = server_entries(*pulse_server);
  if (entries.empty()) return true;
  // The first entry that accepts or is not a local path decides. For "unix:/a /b tcp:host" with
  // neither socket answering, the third entry gives true without being contacted.
  for (std::string_view entry : entries) {
    if (entry.starts_with("unix:"))
      entry.remove_prefix(5);
    else if (!entry.starts_with('/'))
      return true;  // a network address
    if (socket_accepts(std::string(entry))) return true;
  }
  return false;
}

bool sound_server_answers() {
  const auto value = [](const char* name) -> std::optional<std::string_view> {
    // The view refers to the environment's own storage, so it holds only while that variable is
    // not changed.
    const char* text = std::getenv(name);
    return text == nullptr ? std::nullopt : std::optional<std::string_view>(text);
  };
  return sound_server_answers(value("PULSE_SERVER"), value("XDG_RUNTIME_DIR"));
}

}  // namespace calmeria::platform
