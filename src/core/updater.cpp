/*
 * Asks the update service about a newer version and turns an announced record into a replaced
 * executable. The announced version, the configured platform and the running version travel
 * together as an ExpectedRelease, which the downloaded bytes must satisfy before they reach the
 * disk. Installation goes through install_verified, so a download is verified even when the caller
 * has checked the record already. Nothing is kept between calls; apart from a check's outcome, an
 * empty optional means success and a string is the failure's message.
 */
#include "core/updater.h"

#include "platform/replace_file.h"

namespace calmeria::core::updates {

CheckOutcome check(const UpdaterConfig& config, const Fetch& fetch) {
  if (config.origin.empty()) return std::string("no update service is configured");
  // Nothing could ever be installed without a key: the service is not asked (no request leaves the computer).
  if (config.public_key_setting.empty()) return std::string("updates are off: this build has no update key");
  FetchResult result = fetch(endpoint(config.origin, config.platform, config.current_version));
  // A fetch that got no HTTP response ends here with its own message; a response of whatever
  // status goes on to interpret_answer.
  if (auto* error = std::get_if<std::string>(&result)) return *error;
  const HttpResponse& response = std::get<HttpResponse>(result);
  return interpret_answer(response.status, response.body, config.current_version);
}

// Only the version comes from the service's record; the platform and the running version come from
// the host's own configuration.
ExpectedRelease expected_release(const UpdaterConfig& config, const UpdateRecord& update) {
  return {update.version, config.platform, config.current_version};
}

std::optional<std::string> verify_release(std::string_view bytes, std::string_view signature,
                                          std::string_view public_key_setting,
                                          const ExpectedRelease& expected) {
  minisign::Parsed<minisign::PublicKey> key = minisign::parse_public_key_setting(public_key_setting);
  if (auto* error = std::get_if<std::string>(&key)) return "update refused: " + *error;
  minisign::Parsed<minisign::Verified> verified =
      minisign::verify(std::get<minisign::PublicKey>(key), bytes, signature);
  if (auto* error = std::get_if<std::string>(&verified)) return "update refused: " + *error;
  // For version 0.2.0 on Linux x86_64 this is "calmeria 0.2.0 linux x86_64". The comparison is
  // exact, so a different spacing or platform name is refused.
  const std::string wanted = expected_trusted_comment(expected.version, expected.platform);
  const std::string& signed_for = std::get<minisign::Verified>(verified).trusted_comment;
  if (signed_for != wanted) {
    return "update refused: the signature is for \"" + signed_for + "\", not for \"" + wanted + "\"";
  }
  std::optional<int> order = compare_versions(expected.version, expected.running_version);
  // An equal version (0), an older one and one that cannot be compared are all refused: over a
  // running 0.2.0, "0.2.0-beta.1" sorts before it and is turned down, which rules out downgrades
  // to older files that are validly signed.
  if (!order || *order <= 0) {
    return "update refused: version " + expected.version + " is not newer than the running version " +
           expected.running_version;
  }
  // A signature can be valid over zero bytes, so this case needs its own test.
  if (bytes.empty()) return std::string("update refused: the downloaded file is empty");
  return std::nullopt;
}

std::optional<std::string> install_verified(const std::filesystem::path& executable, std::string_view bytes,
                                            std::string_view signature, std::string_view public_key_setting,
                                            const ExpectedRelease& expected) {
  if (std::optional<std::string> refused = verify_release(bytes, signature, public_key_setting, expected)) {
    return refused;
  }
  // Writes the same view that was just verified, with no second read in between. The mode is octal
  // and gives execute permission, without which the new file could not start.
  if (std::optional<std::string> error = platform::replace_file_atomically(executable, bytes, 0755)) {
    return "update not installed: " + *error;
  }
  return std::nullopt;
}

std::optional<std::string> download_and_install(const UpdaterConfig& config, const UpdateRecord& update,
                                                const Fetch& fetch) {
  // Refuse early what could never be installed, before spending a download on it.
  minisign::Parsed<minisign::PublicKey> key = minisign::parse_public_key_setting(config.public_key_setting);
  // The parsed key is used only for this early test; verify_release parses the setting again.
  if (auto* error = std::get_if<std::string>(&key)) return "update refused: " + *error;
  if (update.signature.empty()) return std::string("update refused: the signature is missing");
  std::optional<int> order = compare_versions(update.version, config.current_version);
  if (!order || *order <= 0) {
    return "update refused: version " + update.version + " is not newer than the running version " +
           config.current_version;
  }

  FetchResult result = fetch(update.url);
  if (auto* error = std::get_if<std::string>(&result)) return "download failed: " + *error;
  const HttpResponse& response = std::get<HttpResponse>(result);
  // Any other status, even another 2xx, is a failure, so an error page's body never reaches
  // verification.
  if (response.status != 200) {
    return "download failed: the server answered with status " + std::to_string(response.status);
  }
  return install_verified(config.executable, response.body, update.signature, config.public_key_setting,
                          expected_release(config, update));
}

}  // namespace calmeria::core::updates
