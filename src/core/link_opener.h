#pragma once

#include <string>
#include <string_view>

// Which links the page may have opened by the operating system, and which clicks the host takes over.
namespace calmeria::core {

struct LinkScope {
  std::string maker_domain;  // the maker's public web site, bare domain; its www host is included
  std::string web_app_host;  // the hosted web application
};

// True for HTTPS addresses (any path, default port, no user name) on the maker's site (bare domain or
// www) or the web application's host, and for mailto: links to one address whose only fields are
// `subject` and `body`. Everything else is refused, as are addresses carrying spaces, control characters
// or backslashes.
bool link_in_scope(std::string_view url, const LinkScope& scope);

// A click on a link as the web view reports it, before it navigates.
struct LinkClick {
  int button = 1;                 // 1 is the primary button
  bool opens_new_window = false;  // the link's target is _blank
  bool control = false;
  bool shift = false;
  bool command = false;  // the Super/Meta key here, Command on macOS
  bool option = false;   // the Alt key here, Option on macOS
  std::string url;       // the absolute address
};

enum class LinkAction {
  kNavigate,        // not taken over: the web view goes on as usual
  kOpenExternally,  // taken over and in scope: the system's default handler opens it
  kIgnore,          // taken over but out of scope: nothing happens
};

// A primary-button click without Command or Option is taken over when the link opens a new window or
// Control or Shift is held, and the address is http:, https:, mailto: or tel:.
LinkAction decide_link_click(const LinkClick& click, const LinkScope& scope);

}  // namespace calmeria::core
