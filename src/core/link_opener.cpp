/*
 * Decides whether a clicked link stays with the web view, goes to the system or is dropped.
 * decide_link_click first looks at the button, modifier keys and scheme, then asks link_in_scope,
 * which hands the address to a checker for https or mailto. The checkers accept only listed forms
 * and refuse the rest, and they rely on the scheme having been checked before they cut off its
 * prefix.
 */
#include "core/link_opener.h"

#include <algorithm>
#include <cctype>

namespace calmeria::core {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // Takes an unsigned char because tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The scheme in lower case, or empty when the address has none.
std::string scheme_of(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string_view scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char c : scheme) {
    // Any other character before the first colon means there is no scheme: "/a:b" gives an empty
    // result.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  }
  return lower(scheme);
}

bool has_unsafe_characters(std::string_view url) {
  return std::any_of(url.begin(), url.end(),
                     [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; });
}

bool https_host_in_scope(std::string_view url, const LinkScope& scope) {
  constexpr std::string_view kPrefix = "https://";
  std::string_view authority = url.substr(kPrefix.size());
  // The authority ends at the first slash, question mark or hash, or at the end of the address, so
  // a colon or @ in the path plays no part below.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;

  std::string_view host = authority;
  size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view port = authority.substr(colon + 1);
    // "example.org:" and "example.org:443" pass, "example.org:8443" does not.
    if (!port.empty() && port != "443") return false;
  }
  if (host.empty()) return false;
  std::string name = lower(host);
  if (!std::all_of(name.begin(), name.end(),
                   [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; })) {
    return false;
  }
  const std::string maker = lower(scope.maker_domain);
  const std::string app = lower(scope.web_app_host);
  return (!maker.empty() && (name == maker || name == "www." + maker)) || (!app.empty() && name == app);
}

bool is_mail_address(std::string_view address) {
  const size_t at = address.find('@');
  // Both sides of the @ must be non-empty, which also makes front() and back() below valid. A
  // second @ lands in the domain and fails its character test.
  if (at == 0 || at == std::string_view::npos || at + 1 >= address.size()) return false;
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  // One address; no percent escapes, commas or query characters that could smuggle in a second one.
  constexpr std::string_view kLocalSymbols = ".!#$'*+/=^_`{|}~-";
  const bool local_ok = std::all_of(local.begin(), local.end(), [&](unsigned char c) {
    return std::isalnum(c) || kLocalSymbols.find(static_cast<char>(c)) != std::string_view::npos;
  });
  const bool domain_ok = std::all_of(domain.begin(), domain.end(),
                                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; });
  return local_ok && domain_ok && domain.front() != '.' && domain.back() != '.';
}

// mailto:<one address>[?subject=...&body=...]: the only fields a mail client is handed are the subject and
// the body (no cc, bcc, attachments or other headers).
bool mailto_in_scope(std::string_view url) {
  std::string_view rest = url.substr(std::string_view("mailto:").size());
  if (rest.find('#') != std::string_view::npos) return false;
  const size_t question = rest.find('?');
  if (!is_mail_address(rest.substr(0, question))) return false;
  if (question == std::string_view::npos) return true;
  std::string_view fields = rest.substr(question + 1);
  while (true) {
    const size_t amp = fields.find('&');
    const std::string_view field = fields.substr(0, amp);
    const size_t equals = field.find('=');
    // Also refuses an empty field, so a bare "?" or a trailing "&" puts the link out of scope.
    if (equals == std::string_view::npos) return false;
    const std::string name = lower(field.substr(0, equals));
    // Names are compared without percent-decoding, so an escaped spelling of a name is refused.
    if (name != "subject" && name != "body") return false;
    if (amp == std::string_view::npos) return true;
    fields.remove_prefix(amp + 1);
  }
}

}  // namespace

bool link_in_scope(std::string_view url, const LinkScope& scope) {
  if (has_unsafe_characters(url)) return false;
  std::string scheme = scheme_of(url);
  if (scheme == "mailto") return mailto_in_scope(url);
  // "https:" has six characters, so the slashes start at index 6; the scheme match guarantees that
  // this index is within range.
  if (scheme == "https" && url.substr(6, 2) == "//") return https_host_in_scope(url, scope);
  return false;
}

LinkAction decide_link_click(const LinkClick& click, const LinkScope& scope) {
  if (click.button != 1 || click.command || click.option) return LinkAction::kNavigate;
  if (!click.opens_new_window && !click.control && !click.shift) return LinkAction::kNavigate;
  std::string scheme = scheme_of(click.url);
  if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "tel")
    return LinkAction::kNavigate;
  return link_in_scope(click.url, scope) ? LinkAction::kOpenExternally : LinkAction::kIgnore;
}

}  // namespace calmeria::core
