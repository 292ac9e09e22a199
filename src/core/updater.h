#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/minisign.h"
#include "core/update_service.h"
#include "platform/https_fetch.h"

// Checking for, downloading, verifying and installing an update of the executable.
//
// Installation replaces the executable file atomically (a verified copy is written beside it and renamed
// over it). The running process keeps the old file open, so the new version runs from the next start.
// Nothing is ever installed without a good signature under the configured public key whose trusted comment
// names the announced version and this platform, and nothing that is not newer than the running version.
// A build without a public key never asks the update service anything.
namespace calmeria::core::updates {

struct UpdaterConfig {
  std::string origin;              // the update service's origin, https://...
  std::string public_key_setting;  // Base64 of the two-line minisign public-key file
  std::string current_version;
  Platform platform;
  std::filesystem::path executable;  // the file an installation replaces
};

using platform::FetchResult;
using platform::HttpResponse;
using Fetch = std::function<FetchResult(const std::string& url)>;

CheckOutcome check(const UpdaterConfig& config, const Fetch& fetch);

// Downloads the record's executable, verifies it and installs it. Returns a failure message, or nothing
// once the new executable is in place.
std::optional<std::string> download_and_install(const UpdaterConfig& config, const UpdateRecord& update,
                                                const Fetch& fetch);

// What a downloaded file must be: the version the update service announced, for this platform, and newer
// than the running version.
struct ExpectedRelease {
  std::string version;
  Platform platform;
  std::string running_version;
};

// Refuses the file unless `signature` (text of a minisign signature file) verifies over `bytes` with the
// configured key AND its trusted comment is expected_trusted_comment(expected.version, expected.platform)
// AND that version is newer than the running one. Returns the refusal, or nothing.
std::optional<std::string> verify_release(std::string_view bytes, std::string_view signature,
                                          std::string_view public_key_setting,
                                          const ExpectedRelease& expected);

// Verifies as above and, only if that holds, atomically replaces `executable` with `bytes` (mode 0755).
std::optional<std::string> install_verified(const std::filesystem::path& executable, std::string_view bytes,
                                            std::string_view signature, std::string_view public_key_setting,
                                            const ExpectedRelease& expected);

// What `update` must be, for a host configured with `config`.
ExpectedRelease expected_release(const UpdaterConfig& config, const UpdateRecord& update);

}  // namespace calmeria::core::updates
