#pragma once

// The host side of the page bridge, free of any window system: the bindings table (call name ->
// handler), call ids and their replies, permissions, event subscriptions and delivery, and the
// start-up events kept until the page first subscribes to them. The backend hands it every
// message the page posts and evaluates the scripts it produces in the page.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/permissions.h"

namespace calmeria::shell {

using Json = nlohmann::json;

// How deeply the values that cross the bridge may nest: each argument of a call (and so every value the
// page stores or emits) and each answer hold at most this many levels of arrays and objects. Deeper
// arguments are refused with an error; a deeper answer is replaced by an error.
inline constexpr int kMaxValueDepth = 64;

// The end of one call: a value, or an error message that the page receives as a rejected promise.
struct Outcome {
  bool ok = true;
  Json value;

  static Outcome success(Json value = nullptr) { return {true, std::move(value)}; }
  static Outcome failure(std::string message) { return {false, Json(std::move(message))}; }
};

// Ends a call; may be kept and called later on the main thread, at most once.
using Reply = std::function<void(Outcome)>;
using CallHandler = std::function<void(const Json& args, Reply reply)>;
// For calls that answer at once.
using SyncCallHandler = std::function<Outcome(const Json& args)>;

struct BridgeOptions {
  // The origins (scheme://host[:port]) whose pages may call the host.
  std::vector<std::string> trusted_origins{};
  // The secret the page script sends with every call, unique to this run of the host.
  std::string session_token{};
  std::span<const PagePermission> permissions = page_permissions();
  // Flood guard: a page may make `burst` calls at once, refilled at `calls_per_second`.
  double burst = 500;
  double calls_per_second = 250;
  std::size_t max_message_bytes = 1 << 20;
  std::function<std::chrono::steady_clock::time_point()> now = [] {
    return std::chrono::steady_clock::now();
  };
};

class Bridge {
 public:
  // `evaluate` runs a script in the page of the window `label` (asynchronously, in call order).
  using Evaluate = std::function<void(std::string_view label, const std::string& script)>;

  Bridge(BridgeOptions options, Evaluate evaluate);
  ~Bridge() { *alive_ = false; }
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Adds or replaces a call: a host command (`quit_app`) or a service operation (`store.get`).
  void add_call(std::string_view name, CallHandler handler);
  void add_call(std::string_view name, SyncCallHandler handler);
  // The names of every call the page may make now, in name order (the bridge's own `event.*` included).
  std::vector<std::string> call_names() const;

  // A message posted by the page of window `label`, currently showing `page_uri`.
  void on_page_message(std::string_view label, std::string_view page_uri, std::string_view message);

  // The page of `label` was replaced (navigation or reload): its listeners are gone.
  void on_page_reset(std::string_view label);

  // Delivers an event to every current listener of it (nobody listening: dropped).
  void emit(std::string_view event, const Json& payload = nullptr);

  // For start-up events: delivered now if the page listens already; otherwise kept and
  // delivered once, to the page's first listener of that event.
  void emit_when_subscribed(std::string_view event, const Json& payload = nullptr);

  const std::string& session_token() const { return options_.session_token; }
  bool is_trusted_page(std::string_view page_uri) const;

 private:
  struct Listener {
    std::string label;
    std::int64_t id;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=> as a literal 0
    auto operator<=>(const Listener&) const = default;
  };
  struct Call {
    std::string label;
    std::int64_t id;
  };

  void settle(const Call& call, const Outcome& outcome);
  void deliver(std::string_view event, const Json& payload);
  bool take_flood_token();
  Outcome listen(const Json& args);
  Outcome unlisten(const Json& args);

  BridgeOptions options_;
  Evaluate evaluate_;
  std::map<std::string, CallHandler, std::less<>> calls_;
  std::map<std::string, std::set<Listener>, std::less<>> listeners_;
  std::map<std::string, std::vector<Json>, std::less<>> held_events_;
  double flood_tokens_;
  std::chrono::steady_clock::time_point flood_refilled_at_;
  // Replies handed out may outlive the bridge; they check this before touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The window whose call is being dispatched (event.listen needs to know whose page listens).
  std::string caller_label_;
  // Scripts to evaluate right after the current call's reply (events kept for a new listener).
  std::vector<std::string> after_reply_;
};

// The levels of arrays and objects in `value` (0 for a scalar), counted without recursion.
int nesting_depth(const Json& value);

// The page's message with every lone UTF-16 surrogate escape (`\ud800` without its pair, which
// JSON.stringify writes for a lone surrogate in a page string) and every invalid UTF-8 sequence inside
// its strings replaced by U+FFFD, so that it parses; the rest is unchanged.
std::string repair_json_text(std::string_view text);

// The origin (`scheme://host[:port]`, lower-case scheme and host) of an absolute URI, or empty.
std::string origin_of(std::string_view uri);

// A script literal for any JSON value, safe to splice into evaluated script.
std::string script_literal(const Json& value);

// A fresh random session token (128 bits, hex).
std::string new_session_token();

// The page script (bridge.js, embedded at build time) with this run's session token in place.
std::string bridge_page_script(std::string_view session_token);

}  // namespace calmeria::shell
