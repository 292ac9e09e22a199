#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the page may learn about the operating system: the platform name and the system version
// (handed to the page before its scripts run), the processor architecture and the user's locale
// (on request).
namespace calmeria::platform {

struct OsInfo {
  std::string platform;  // "linux", "macos", "windows"
  std::string version;   // the distribution's version ("12"), else the kernel release
  std::string arch;      // "x86_64", "aarch64", ...
  std::string locale;    // BCP 47 ("fr-FR"), empty when unknown
};

// The running system's facts.
OsInfo current_os_info();

// The value of VERSION_ID (else VERSION) in the text of an os-release file.
std::optional<std::string> os_release_version(std::string_view os_release);

// A POSIX locale name ("fr_FR.UTF-8@euro") as a BCP 47 tag ("fr-FR"); nothing for "C", "POSIX" or empty.
std::optional<std::string> locale_to_bcp47(std::string_view posix_locale);

// The document-start script that sets `window.__CALMERIA_OS__` = {platform, version}, frozen.
std::string os_info_page_script(const OsInfo& info);

}  // namespace calmeria::platform
