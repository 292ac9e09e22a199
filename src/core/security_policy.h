#pragma once

// The content security policy that the host attaches to the player application's page. Its
// origins are build settings (see README, "Settings"); the script hashes come from the asset
// table, so the page may run exactly the embedded script modules.

#include <span>
#include <string>
#include <string_view>

namespace calmeria::policy {

// Hosts are written bare ("api.example.fr"); origins with their scheme ("https://x.example.fr").
struct PolicyOrigins {
  std::string api_host;                   // the service's API: over HTTPS and WSS
  std::string auth_domain;                // hosted authentication: every subdomain, HTTPS and WSS
  std::string analytics_ingest_origin;    // product analytics ingestion
  std::string analytics_assets_origin;    // product analytics assets
  std::string error_reporting_domain;     // error reporting ingestion: every subdomain over HTTPS
  std::string human_verification_origin;  // bot challenge: scripts, frames and calls
  std::string update_origin;              // update service
  std::string media_storage_host;         // media storage: over HTTPS
  std::string maker_domain;               // the maker's domain: every subdomain over HTTPS
};

// `script_hashes` are Base64 SHA-256 digests; each becomes `'sha256-<digest>'` in `script-src`.
std::string content_security_policy(const PolicyOrigins& origins,
                                    std::span<const std::string_view> script_hashes);

}  // namespace calmeria::policy
