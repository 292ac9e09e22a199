#include "core/link_opener.h"

#include <algorithm>
#include <cctype>

namespace calmeria::core {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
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
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  }
  return lower(scheme);
}

bool has_unsafe_characters(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; });
}

bool https_host_in_scope(std::string_view url, const LinkScope& scope) {
  constexpr std::string_view kPrefix = "https://";
  std::string_view authority = url.substr(kPrefix.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;

  std::string_view host = authority;
  size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view port = authority.substr(colon + 1);
    if (!port.empty() && port != "443") return false;
  }
  if (host.empty()) return false;
  std::string name = lower(host);
  if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; })) {
    return false;
  }
  const std::string maker = lower(scope.maker_domain);
  const std::string app = lower(scope.web_app_host);
  return (!maker.empty() && (name == maker || name == "www." + maker)) || (!app.empty() && name == app);
}

}  // namespace

bool link_in_scope(std::string_view url, const LinkScope& scope) {
  if (has_unsafe_characters(url)) return false;
  std::string scheme = scheme_of(url);
  if (scheme == "mailto") return url.size() > 7;
  if (scheme == "https" && url.substr(6, 2) == "//") return https_host_in_scope(url, scope);
  return false;
}

LinkAction decide_link_click(const LinkClick& click, const LinkScope& scope) {
  if (click.button != 1 || click.command || click.option) return LinkAction::kNavigate;
  if (!click.opens_new_window && !click.control && !click.shift) return LinkAction::kNavigate;
  std::string scheme = scheme_of(click.url);
  if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "tel") return LinkAction::kNavigate;
  return link_in_scope(click.url, scope) ? LinkAction::kOpenExternally : LinkAction::kIgnore;
}

}  // namespace calmeria::core
