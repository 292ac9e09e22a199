/*
 * Answers start-up questions by scanning the argument list for exact matches, and builds two lines
 * of text from values passed in.
 */
#include "core/launch.h"

#include "core/host_log_messages.h"
#include "platform/autostart_registration.h"

namespace calmeria::core {

bool is_autostart_launch(std::span<const char* const> arguments) {
  for (const char* argument : arguments) {
    // The null test must come first, since a string_view cannot be built from a null pointer. The
    // whole argument has to match, so "--autostart=1" does not count.
    if (argument != nullptr && std::string_view(argument) == platform::kAutostartArgument) return true;
  }
  return false;
}

bool is_version_request(std::span<const char* const> arguments) {
  for (const char* argument : arguments) {
    if (argument != nullptr && std::string_view(argument) == "--version") return true;
  }
  return false;
}

std::string version_line(std::string_view product, std::string_view version) {
  return std::string(product) + " " + std::string(version);
}

std::string app_launch_message(bool is_autostart, bool crash_loop) {
  return std::string("App launch — is_autostart: ") + (is_autostart ? "true" : "false") +
         " — crash_loop: " + (crash_loop ? "true" : "false");
}

}  // namespace calmeria::core
