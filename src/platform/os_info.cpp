/*
 * Gathers a few facts about the running system and turns two of them into a script for the page.
 * current_os_info takes the platform from the preprocessor, the architecture from the build
 * target, the version from os-release text or the kernel, and the locale from environment
 * variables. The two parsers work on the text they are given and report an unusable value as
 * nothing, which lets current_os_info fall back to its next source or a default.
 */
#include "platform/os_info.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/build_target.h"

namespace calmeria::platform {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// os-release values may be quoted with single or double quotes, with backslash escapes inside.
std::string unquote(std::string_view value) {
  value = trim(value);
  // The size check keeps a lone quote character from counting as both the opening and the closing
  // mark.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // The backslash is skipped and the character after it kept as it is, so `a\$b` becomes `a$b`.
    // A backslash in last place has nothing to escape and stays.
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    out += value[i];
  }
  return out;
}

// A file that cannot be opened yields empty text, in which os_release_version then finds no
// version.
std::string read_text(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string_view platform_name() {
#if defined(__APPLE__)
  return "macos";
#elif defined(_WIN32)
  return "windows";
#else
  return "linux";
#endif
}

// The locale the user asked for, in the order POSIX gives the variables precedence.
std::string_view user_locale_variable() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable that is set but empty counts as unset, so the next one gets its turn.
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

std::optional<std::string> os_release_version(std::string_view os_release) {
  std::optional<std::string> version;
  std::optional<std::string> version_id;
  std::istringstream lines{std::string(os_release)};
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view entry = trim(line);
    if (entry.empty() || entry.front() == '#') continue;
    size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = entry.substr(0, equals);
    std::string value = unquote(entry.substr(equals + 1));
    // Skipping empty values keeps `VERSION_ID=""` from hiding a usable VERSION.
    if (value.empty()) continue;
    if (key == "VERSION_ID") version_id = value;
    if (key == "VERSION") version = value;
  }
  return version_id ? version_id : version;
}

std::optional<std::string> locale_to_bcp47(std::string_view posix_locale) {
  // Drops the encoding and modifier: "fr_FR.UTF-8@euro" is cut to "fr_FR". With neither present
  // the whole name remains.
  std::string_view name = posix_locale.substr(0, posix_locale.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  std::string tag;
  size_t underscore = name.find('_');
  std::string_view language = name.substr(0, underscore);
  if (language.size() < 2 || language.size() > 3) return std::nullopt;
  for (char c : language) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (underscore != std::string_view::npos) {
    std::string_view region = name.substr(underscore + 1);
    // A region of unfitting length is left out and the language alone returned.
    if (region.empty() || region.size() > 3) return tag;
    tag += '-';
    for (char c : region) {
      if (!std::isalnum(static_cast<unsigned char>(c))) return tag.substr(0, tag.size() - 1);
      tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return tag;
}

OsInfo current_os_info() {
  OsInfo info;
  info.platform = std::string(platform_name());
  info.arch = std::string(arch_name(build_target().arch));
  std::optional<std::string> version = os_release_version(read_text("/etc/os-release"));
  if (!version) version = os_release_version(read_text("/usr/lib/os-release"));
  if (!version) {
    utsname system{};
    if (::uname(&system) == 0) version = system.release;
  }
  info.version = version.value_or("unknown");
  info.locale = locale_to_bcp47(user_locale_variable()).value_or("");
  return info;
}

std::string os_info_page_script(const OsInfo& info) {
  nlohmann::json facts = {{"platform", info.platform}, {"version", info.version}};
  // dump() writes the values as JSON, so a quote or backslash in the version is escaped and cannot
  // end the string literal in the script.
  return "Object.defineProperty(window, '__CALMERIA_OS__', {value: Object.freeze(" + facts.dump() +
         "), enumerable: false, writable: false, configurable: false});";
}

}  // namespace calmeria::platform
