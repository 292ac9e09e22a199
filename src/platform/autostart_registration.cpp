/*
 * Builds the text of a start-at-login record, either an XDG desktop entry or a launch agent
 * property list, and keeps it on disk at one path fixed when the registration object is made. The
 * free functions escape and assemble the text; each class pairs that text with its path and shares
 * the same helpers for writing and deleting. Nothing about the enabled state is held in memory: it
 * is read from disk on every call, so a change made by another program is seen.
 */
#include "platform/autostart_registration.h"

#include <system_error>

#include "build_config.h"
#include "platform/file_io.h"
#include "platform/replace_file.h"

namespace calmeria::platform {
namespace fs = std::filesystem;

namespace {

// Characters that oblige an `Exec` argument to be quoted.
constexpr std::string_view kExecReserved = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside a quoted `Exec` argument.
constexpr std::string_view kExecEscapedInQuotes = "\"`$\\";

std::optional<std::string> write_registration(const fs::path& file, const std::string& content) {
  std::error_code error;
  // Succeeds without an error when the directory already exists, so enabling again is harmless. An
  // empty result from this helper means success.
  fs::create_directories(file.parent_path(), error);
  if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();
  return replace_file_atomically(file, content);
}

std::optional<std::string> remove_registration(const fs::path& file) {
  std::error_code error;
  // A missing file makes remove return false without setting the error, so disabling twice
  // succeeds.
  fs::remove(file, error);
  if (error) return "cannot remove " + file.string() + ": " + error.message();
  return std::nullopt;
}

// Each input character is examined once, so the ampersands written here are not escaped again.
// Only ASCII characters are replaced, which leaves multi-byte UTF-8 sequences intact.
std::string xml_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// True when the desktop entry group holds `Hidden=true`, which the autostart specification treats as removed.
bool marked_hidden(const std::string& entry) {
  std::size_t start = 0;
  while (start < entry.size()) {
    std::size_t end = entry.find('\n', start);
    // The last line may lack a newline; it then runs to the end of the text, and the step past it
    // ends the loop.
    if (end == std::string::npos) end = entry.size();
    std::string_view line(entry.data() + start, end - start);
    // With CRLF line ends the carriage return would defeat the exact comparison below.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "Hidden=true") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string quote_exec_argument(std::string_view argument) {
  std::string doubled_percent;
  for (char c : argument) {
    doubled_percent += c;
    if (c == '%') doubled_percent += '%';
  }
  // The percent sign is not a reserved character, so `50%` becomes `50%%` without quotes. An empty
  // argument is quoted, since otherwise it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(kExecReserved) == std::string_view::npos)
    return doubled_percent;

  std::string quoted = "\"";
  for (char c : doubled_percent) {
    // `/opt/a $b` comes out as `"/opt/a \$b"`: the space only forces the quotes, while the dollar
    // also needs a backslash inside them.
    if (kExecEscapedInQuotes.find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string escape_desktop_string(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string desktop_entry_content(const fs::path& executable, std::string_view app_name) {
  // The fixed argument holds no reserved character, so it is appended without quoting.
  const std::string exec = quote_exec_argument(executable.string()) + " " + std::string(kAutostartArgument);
  std::string content = "[Desktop Entry]\n";
  content += "Type=Application\n";
  content += "Version=1.0\n";
  content += "Name=" + escape_desktop_string(app_name) + "\n";
  content +=
      "Comment=" + escape_desktop_string("Démarre " + std::string(app_name) + " à l'ouverture de session") +
      "\n";
  // Two layers of escaping, in this order because a reader undoes the string escapes first and the
  // Exec quoting second. A `$` in the path becomes `\$` in the quoted argument and `\\$` in the
  // file.
  content += "Exec=" + escape_desktop_string(exec) + "\n";
  // Once the program is uninstalled the session skips the entry instead of failing to start it; installing
  // the program again at the same place brings start at login back.
  content += "TryExec=" + escape_desktop_string(executable.string()) + "\n";
  content += "Terminal=false\n";
  content += "StartupNotify=false\n";
  content += "X-GNOME-Autostart-enabled=true\n";
  return content;
}

std::string launch_agent_plist(std::string_view label, const fs::path& executable) {
  std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n"
      "<dict>\n";
  plist += "  <key>Label</key>\n  <string>" + xml_escape(label) + "</string>\n";
  plist += "  <key>ProgramArguments</key>\n  <array>\n";
  // Every argument is its own array element, so a path with spaces needs XML escaping but no
  // quoting.
  plist += "    <string>" + xml_escape(executable.string()) + "</string>\n";
  plist += "    <string>" + std::string(kAutostartArgument) + "</string>\n";
  plist += "  </array>\n";
  // Makes launchd start the program as soon as it loads the agent, which is what happens at login.
  plist += "  <key>RunAtLoad</key>\n  <true/>\n";
  plist += "</dict>\n</plist>\n";
  return plist;
}

XdgAutostartRegistration::XdgAutostartRegistration(const fs::path& autostart_directory,
                                                   std::string_view app_id, fs::path executable,
                                                   std::string app_name)
    : entry_(autostart_directory / (std::string(app_id) + ".desktop")),
      executable_(std::move(executable)),
      app_name_(std::move(app_name)) {}

bool XdgAutostartRegistration::is_enabled() {
  const auto content = read_file(entry_);
  // Existence alone is not enough here, since an entry can be switched off by marking it hidden
  // while the file stays.
  return content && !marked_hidden(*content);
}

std::optional<std::string> XdgAutostartRegistration::enable() {
  // Replaces the whole entry, which also clears a `Hidden=true` mark and records the current
  // executable path.
  return write_registration(entry_, desktop_entry_content(executable_, app_name_));
}

std::optional<std::string> XdgAutostartRegistration::disable() { return remove_registration(entry_); }

// The members are initialised in declaration order, so the path is built from the label before the
// label is moved away. Declaring the label first in the class would leave the path with a
// moved-from name.
LaunchAgentRegistration::LaunchAgentRegistration(const fs::path& launch_agents_directory, std::string label,
                                                 fs::path executable)
    : plist_(launch_agents_directory / (label + ".plist")),
      label_(std::move(label)),
      executable_(std::move(executable)) {}

bool LaunchAgentRegistration::is_enabled() {
  std::error_code error;
  // Only existence counts; the content is not read. The error overload returns false instead of
  // throwing when the path cannot be examined.
  return fs::is_regular_file(plist_, error);
}

std::optional<std::string> LaunchAgentRegistration::enable() {
  return write_registration(plist_, launch_agent_plist(label_, executable_));
}

std::optional<std::string> LaunchAgentRegistration::disable() { return remove_registration(plist_); }

std::unique_ptr<AutostartRegistration> make_platform_autostart(const Environment& env,
                                                               const fs::path& executable) {
  const auto directory = autostart_dir(env);
  // Callers get a usable object even here, so they need no null check.
  if (!directory || executable.empty()) return std::make_unique<UnavailableAutostartRegistration>();
#ifdef __APPLE__
  return std::make_unique<LaunchAgentRegistration>(*directory, build::kBundleId, executable);
#else
  return std::make_unique<XdgAutostartRegistration>(*directory, build::kBundleId, executable,
                                                    build::kProductName);
#endif
}

}  // namespace calmeria::platform
