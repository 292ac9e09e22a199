#include "core/updater.h"

#include "core/replace_file.h"

namespace calmeria::core::updates {

CheckOutcome check(const UpdaterConfig& config, const Fetch& fetch) {
  if (config.origin.empty()) return std::string("no update service is configured");
  FetchResult result = fetch(endpoint(config.origin, config.platform, config.current_version));
  if (auto* error = std::get_if<std::string>(&result)) return *error;
  const HttpResponse& response = std::get<HttpResponse>(result);
  return interpret_answer(response.status, response.body, config.current_version);
}

std::optional<std::string> install_verified(const std::filesystem::path& executable, std::string_view bytes,
                                            std::string_view signature, std::string_view public_key_setting) {
  minisign::Parsed<minisign::PublicKey> key = minisign::parse_public_key_setting(public_key_setting);
  if (auto* error = std::get_if<std::string>(&key)) return "update refused: " + *error;
  minisign::Parsed<minisign::Verified> verified =
      minisign::verify(std::get<minisign::PublicKey>(key), bytes, signature);
  if (auto* error = std::get_if<std::string>(&verified)) return "update refused: " + *error;
  if (bytes.empty()) return std::string("update refused: the downloaded file is empty");
  if (std::optional<std::string> error = replace_file_atomically(executable, bytes, 0755)) {
    return "update not installed: " + *error;
  }
  return std::nullopt;
}

std::optional<std::string> download_and_install(const UpdaterConfig& config, const UpdateRecord& update,
                                                const Fetch& fetch) {
  // Refuse early what could never be installed, before spending a download on it.
  minisign::Parsed<minisign::PublicKey> key = minisign::parse_public_key_setting(config.public_key_setting);
  if (auto* error = std::get_if<std::string>(&key)) return "update refused: " + *error;
  if (update.signature.empty()) return std::string("update refused: the signature is missing");

  FetchResult result = fetch(update.url);
  if (auto* error = std::get_if<std::string>(&result)) return "download failed: " + *error;
  const HttpResponse& response = std::get<HttpResponse>(result);
  if (response.status != 200) {
    return "download failed: the server answered with status " + std::to_string(response.status);
  }
  return install_verified(config.executable, response.body, update.signature, config.public_key_setting);
}

}  // namespace calmeria::core::updates
