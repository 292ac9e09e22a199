/*
 * Builds a content security policy as a single string, with directives separated by semicolons.
 * Build settings become sources through with_scheme() or are used as they are, and add_directive()
 * appends them. An unset setting travels as an empty string and is dropped there, so the list of
 * directives stays the same whatever is configured.
 */
#include "core/security_policy.h"

#include <initializer_list>

namespace calmeria::policy {
namespace {

// Appends one directive; empty sources (an origin left unset in the build) are skipped.
void add_directive(std::string& policy, std::string_view name, std::initializer_list<std::string> sources) {
  if (!policy.empty()) policy += "; ";
  policy += name;
  for (const std::string& source : sources) {
    if (source.empty()) continue;
    policy += ' ';
    policy += source;
  }
}

std::string with_scheme(std::string_view scheme, std::string_view host, bool every_subdomain = false) {
  if (host.empty()) return {};
  std::string source(scheme);
  source += "://";
  if (every_subdomain) source += "*.";
  source += host;
  return source;
}

}  // namespace

std::string content_security_policy(const PolicyOrigins& o, std::span<const std::string_view> script_hashes) {
  // The number of hashes is known only at run time while the source list is fixed in the code, so
  // the hashes are joined with spaces and passed as one source. With no hashes the string is empty
  // and gets skipped.
  std::string script_hash_sources;
  for (std::string_view hash : script_hashes) {
    if (!script_hash_sources.empty()) script_hash_sources += ' ';
    script_hash_sources += "'sha256-";
    script_hash_sources += hash;
    script_hash_sources += '\'';
  }

  std::string policy;
  add_directive(policy, "default-src", {"'self'"});
  // base-uri and form-action do not fall back to default-src, so leaving them out would leave them
  // unrestricted.
  add_directive(policy, "base-uri", {"'self'"});
  add_directive(policy, "form-action", {"'self'"});
  add_directive(policy, "object-src", {"'none'"});
  add_directive(policy, "script-src", {"'self'", o.human_verification_origin, script_hash_sources});
  add_directive(policy, "style-src", {"'self'", "'unsafe-inline'"});
  add_directive(policy, "font-src", {"'self'", "data:"});
  add_directive(policy, "img-src",
                {"'self'", "data:", "blob:", with_scheme("https", o.maker_domain, true),
                 with_scheme("https", o.media_storage_host)});
  add_directive(policy, "media-src",
                {"'self'", "blob:", with_scheme("https", o.media_storage_host),
                 with_scheme("https", o.maker_domain, true)});
  // 'none' has meaning only as the sole source, so it replaces the origin instead of standing
  // beside it.
  add_directive(policy, "frame-src",
                {o.human_verification_origin.empty() ? "'none'" : o.human_verification_origin});
  // An https source does not admit WebSocket connections, which is why hosts that need both appear
  // once with each scheme.
  add_directive(
      policy, "connect-src",
      {"'self'", with_scheme("https", o.api_host), with_scheme("wss", o.api_host),
       with_scheme("https", o.auth_domain, true), with_scheme("wss", o.auth_domain, true),
       o.analytics_ingest_origin, o.analytics_assets_origin,
       with_scheme("https", o.error_reporting_domain, true), o.human_verification_origin, o.update_origin});
  return policy;
}

}  // namespace calmeria::policy
