/*
 * Turns messages posted by a page into calls on a table of handlers, and writes each outcome back
 * as a script for that page to run. A message must show an id and the session token before it gets
 * any answer; then come the checks on origin, rate, size, shape and permission, and last the
 * handler. Replies end in settle, which also runs the scripts that listen has queued. Events go
 * straight from the host to windows with a listener, or wait for the first subscription. Nothing
 * here is locked, so calls and replies belong on one thread.
 */
#include "shell/bridge.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <random>

// bridge.js, pulled into the executable by bridge_script.S (NUL-terminated).
extern "C" const char calmeria_bridge_script[];

namespace calmeria::shell {
namespace {

// Has to match the text in the page script exactly, or bridge_page_script returns the script
// without a token.
constexpr std::string_view kTokenPlaceholder = "@CALMERIA_SESSION_TOKEN@";
constexpr std::string_view kHostObject = "window.__CALMERIA_BRIDGE__.__host";

void warn(std::string_view message) { std::cerr << "[Bridge] " << message << '\n'; }

bool is_event_name(const Json& value) {
  return value.is_string() && !value.get_ref<const std::string&>().empty();
}

}  // namespace

int nesting_depth(const Json& value) {
  int deepest = 0;
  // Each entry carries the number of levels around it. For {"a":[1]} the object counts 1 and the
  // array 2, and the scalar is skipped, so the result is 2; an empty array still counts 1.
  std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [current, above] = pending.back();
    pending.pop_back();
    if (!current->is_structured()) continue;
    const int depth = above + 1;
    deepest = std::max(deepest, depth);
    for (const Json& child : *current) pending.emplace_back(&child, depth);
  }
  return deepest;
}

namespace {

// The escape stands in for a bad escape, the raw bytes below for bad raw bytes; both parse to
// U+FFFD.
constexpr std::string_view kReplacementEscape = "\\ufffd";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a `\uXXXX` escape at `at`, or -1.
int unicode_escape_at(std::string_view text, std::size_t at) {
  // The length test comes first because repair_json_text also asks about positions at or past the
  // end of the text.
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = hex_value(text[i]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t utf8_sequence_at(std::string_view text, std::size_t at) {
  // A position past the end reads as 0, which is no continuation byte, so a sequence cut off by
  // the end of the text is rejected.
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned lead = byte(at);
  const auto continuation = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 could only start overlong forms. The raised lower bounds after 0xE0 and
  // 0xF0 exclude overlong forms too, and the 0x8F bound after 0xF4 stops at U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(at + 1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;  // no encoded surrogates
    return continuation(at + 1, low, high) && continuation(at + 2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return continuation(at + 1, low, high) && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

std::string repair_json_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Text outside strings is copied untouched; if it is wrong there, the parser rejects it.
    if (!in_string) {
      if (c == '"') in_string = true;
      out += c;
      ++i;
      continue;
    }
    if (c == '"') {
      in_string = false;
      out += c;
      ++i;
    } else if (c == '\\') {
      const int unit = unicode_escape_at(text, i);
      if (unit < 0xD800 || unit > 0xDFFF) {  // not a \u escape, or not a surrogate: copied as it is
        // A plain escape is copied together with the character after the backslash, so that \"
        // does not end the string. If the backslash is the last character, substr copies just that
        // one and the loop ends.
        out.append(text.substr(i, unit < 0 ? 2 : 6));
        i += unit < 0 ? 2 : 6;
        continue;
      }
      const int next = unicode_escape_at(text, i + 6);
      if (unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
        out.append(text.substr(i, 12));
        i += 12;
      } else {
        out += kReplacementEscape;
        i += 6;
      }
    } else if (const std::size_t length = utf8_sequence_at(text, i); length > 0) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += kReplacementCharacter;
      // Moving on by one byte keeps whatever follows: for 0xE2 0x82 and then a quote, each of the
      // two bytes is replaced and the quote still closes the string.
      ++i;
    }
  }
  return out;
}

std::string origin_of(std::string_view uri) {
  const std::size_t scheme_end = uri.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return {};
  const std::size_t authority_end = uri.find_first_of("/?#", scheme_end + 3);
  std::string origin(uri.substr(0, authority_end));
  if (origin.size() == scheme_end + 3) return {};
  std::transform(origin.begin(), origin.end(), origin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return origin;
}

std::string script_literal(const Json& value) {
  // ASCII-only JSON is valid script; invalid UTF-8 in a string is replaced rather than thrown.
  return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::string bridge_page_script(std::string_view session_token) {
  std::string script = calmeria_bridge_script;
  const std::size_t at = script.find(kTokenPlaceholder);
  // Only the first occurrence is replaced.
  if (at != std::string::npos) script.replace(at, kTokenPlaceholder.size(), session_token);
  return script;
}

// The flood guard starts full; its fields can read options_ because that member is declared, and
// so initialised, before them. The event calls are registered like any other, so they pass the
// same checks in on_page_message.
Bridge::Bridge(BridgeOptions options, Evaluate evaluate)
    : options_(std::move(options)),
      evaluate_(std::move(evaluate)),
      flood_tokens_(options_.burst),
      flood_refilled_at_(options_.now()) {
  add_call("event.listen", [this](const Json& args) { return listen(args); });
  add_call("event.unlisten", [this](const Json& args) { return unlisten(args); });
  add_call("event.emit", [this](const Json& args) {
    if (!args.is_object() || !is_event_name(args.value("event", Json()))) {
      return Outcome::failure("event.emit: expected {event, payload}");
    }
    emit(args["event"].get<std::string>(), args.value("payload", Json()));
    return Outcome::success();
  });
  add_call("event.emit_to", [this](const Json& args) {
    if (!args.is_object() || !is_event_name(args.value("event", Json())) ||
        !args.value("target", Json()).is_string()) {
      return Outcome::failure("event.emit_to: expected {target, event, payload}");
    }
    // One window: a target other than it has nobody to hear the event.
    if (args["target"] == kMainWindowLabel)
      emit(args["event"].get<std::string>(), args.value("payload", Json()));
    return Outcome::success();
  });
}

void Bridge::add_call(std::string_view name, CallHandler handler) {
  calls_[std::string(name)] = std::move(handler);
}

// Wraps the handler so that the table holds one kind only. The reply is made before the handler
// returns, while caller_label_ still names the caller, which listen and unlisten depend on.
void Bridge::add_call(std::string_view name, SyncCallHandler handler) {
  add_call(name,
           [handler = std::move(handler)](const Json& args, const Reply& reply) { reply(handler(args)); });
}

std::vector<std::string> Bridge::call_names() const {
  std::vector<std::string> names;
  names.reserve(calls_.size());
  for (const auto& [name, handler] : calls_) names.push_back(name);
  return names;
}

bool Bridge::is_trusted_page(std::string_view page_uri) const {
  const std::string origin = origin_of(page_uri);
  if (origin.empty()) return false;
  // The comparison is exact and origin_of gives lower case, so a trusted origin written with
  // capitals would never match.
  return std::find(options_.trusted_origins.begin(), options_.trusted_origins.end(), origin) !=
         options_.trusted_origins.end();
}

bool Bridge::take_flood_token() {
  const auto now = options_.now();
  const double elapsed = std::chrono::duration<double>(now - flood_refilled_at_).count();
  flood_refilled_at_ = now;
  // Time since the last call turns into tokens, fractions included, up to the burst. At 250 calls
  // a second, 0.1 seconds after running empty there are 25 tokens. A clock that steps back adds
  // nothing.
  flood_tokens_ =
      std::min(options_.burst, flood_tokens_ + std::max(0.0, elapsed) * options_.calls_per_second);
  if (flood_tokens_ < 1) return false;
  flood_tokens_ -= 1;
  return true;
}

void Bridge::on_page_message(std::string_view label, std::string_view page_uri, std::string_view message) {
  // Without a well-formed id and this run's token there is nobody to answer: the message is dropped. Text
  // that is not well-formed Unicode is repaired first, and values nested deeper than the limit are left out
  // while parsing (the call is then refused), so that every call the page script makes gets an answer.
  bool too_deep = false;
  const Json parsed = Json::parse(
      repair_json_text(message),
      [&too_deep](int depth, Json::parse_event_t event, Json&) {
        // Depth 0 is the message, 1 its arguments, 2 the top of each argument's value.
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // An argument's value may fill depths 2 to 65, which makes the 64 levels allowed; an array
        // or object opening at depth 66 is left out.
        if (opens && depth > kMaxValueDepth + 1) {
          too_deep = true;
          return false;
        }
        return true;
      },
      false);
  // Parsing is told not to throw, so text that is not JSON arrives here as a discarded value,
  // which is no object.
  if (!parsed.is_object() || !parsed.contains("id") || !parsed["id"].is_number_integer()) {
    warn("dropped a malformed message from the page");
    return;
  }
  if (!parsed.contains("token") || parsed["token"] != options_.session_token) {
    warn("dropped a message without this session's token");
    return;
  }
  const Call call{std::string(label), parsed["id"].get<std::int64_t>()};

  // From here on the sender is known to hold the token and has an id to answer, so each refusal is
  // settled instead of dropped.
  if (!is_trusted_page(page_uri)) {
    settle(call, Outcome::failure("host calls are only open to the application's own page"));
    return;
  }
  // Taken before the remaining checks, so calls that are refused further down use up the allowance
  // too.
  if (!take_flood_token()) {
    settle(call, Outcome::failure("too many host calls; try again shortly"));
    return;
  }
  if (message.size() > options_.max_message_bytes) {
    settle(call, Outcome::failure("host call too large"));
    return;
  }
  if (!parsed.contains("cmd") || !parsed["cmd"].is_string()) {
    settle(call, Outcome::failure("host call without a command name"));
    return;
  }
  // Refers into parsed, so it is valid only until this function returns; the reply below copies
  // call instead.
  const std::string& name = parsed["cmd"].get_ref<const std::string&>();
  if (too_deep) {
    settle(call, Outcome::failure(name + ": arguments nested more than " + std::to_string(kMaxValueDepth) +
                                  " levels deep are not accepted"));
    return;
  }
  // Missing arguments become an empty object here and null ones become one at dispatch, so
  // handlers are given an object either way.
  const Json args = parsed.value("args", Json::object());
  if (!args.is_object() && !args.is_null()) {
    settle(call, Outcome::failure(name + ": arguments must be an object"));
    return;
  }
  const auto handler = calls_.find(name);
  if (handler == calls_.end()) {
    settle(call, Outcome::failure("unknown host command: " + name));
    return;
  }
  if (!is_call_permitted(options_.permissions, label, name)) {
    settle(call, Outcome::failure("host call not allowed for this page: " + name));
    return;
  }

  // All copies of the reply share this flag, so the first answer counts and later ones are
  // ignored, including the failure sent when a handler replies and then throws.
  auto settled = std::make_shared<bool>(false);
  Reply reply = [this, alive = alive_, call, settled](const Outcome& outcome) {
    // alive has to be tested before anything else, because this may already be destroyed when a
    // kept reply runs.
    if (!*alive || *settled) return;
    *settled = true;
    settle(call, outcome);
  };
  // Holds only until the next call is dispatched, so a handler that finishes later cannot rely on
  // it.
  caller_label_ = call.label;
  try {
    handler->second(args.is_null() ? Json::object() : args, reply);
  } catch (const std::exception& error) {
    reply(Outcome::failure(name + " failed: " + error.what()));
  }
}

void Bridge::settle(const Call& call, const Outcome& outcome) {
  // An answer nested too deeply (a value stored before the limit existed) could not be evaluated in the
  // page, which would never hear of the call again: it becomes an error.
  if (nesting_depth(outcome.value) > kMaxValueDepth) {
    // Recurses once at most: the message is a plain string, of depth 0.
    settle(call, Outcome::failure("the host's answer is nested more than " + std::to_string(kMaxValueDepth) +
                                  " levels deep"));
    return;
  }
  // Produces, for instance, window.__CALMERIA_BRIDGE__.__host.settle(7, true, null).
  evaluate_(call.label, std::string(kHostObject) + ".settle(" + std::to_string(call.id) + ", " +
                            (outcome.ok ? "true" : "false") + ", " + script_literal(outcome.value) + ")");
  // Emptied before the loop, so that the scripts run once even if evaluate_ led to another settle.
  std::vector<std::string> follow_ups = std::move(after_reply_);
  after_reply_.clear();
  for (const std::string& script : follow_ups) evaluate_(call.label, script);
}

Outcome Bridge::listen(const Json& args) {
  const std::string& label = caller_label_;
  if (!is_event_name(args.value("event", Json())) || !args.value("id", Json()).is_number_integer()) {
    return Outcome::failure("event.listen: expected {event, id}");
  }
  const std::string event = args["event"].get<std::string>();
  // Listeners form a set, so repeating the same window and id adds nothing.
  listeners_[event].insert(Listener{label, args["id"].get<std::int64_t>()});

  // Events kept from start-up go to this first listener, once. They are evaluated after this
  // call's reply, by which time the page has registered the handler.
  const auto held = held_events_.find(event);
  if (held != held_events_.end()) {
    const std::vector<Json> payloads = std::move(held->second);
    // Removed at once, so that a second listener does not receive the same events again.
    held_events_.erase(held);
    for (const Json& payload : payloads) {
      after_reply_.push_back(std::string(kHostObject) + ".emit(" + script_literal(event) + ", " +
                             script_literal(payload) + ")");
    }
  }
  return Outcome::success();
}

Outcome Bridge::unlisten(const Json& args) {
  const std::string& label = caller_label_;
  if (!is_event_name(args.value("event", Json())) || !args.value("id", Json()).is_number_integer()) {
    return Outcome::failure("event.unlisten: expected {event, id}");
  }
  const auto listeners = listeners_.find(args["event"].get<std::string>());
  if (listeners != listeners_.end()) {
    listeners->second.erase(Listener{label, args["id"].get<std::int64_t>()});
    // An event name stays in listeners_ only while somebody listens. emit_when_subscribed takes
    // the presence of the key as a subscription, so an empty set left behind would make it lose
    // events instead of keeping them.
    if (listeners->second.empty()) listeners_.erase(listeners);
  }
  return Outcome::success();
}

void Bridge::on_page_reset(std::string_view label) {
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    std::erase_if(it->second, [&](const Listener& listener) { return listener.label == label; });
    // Empty sets go for the same reason as in unlisten: start-up events are then kept until the
    // new page subscribes.
    it = it->second.empty() ? listeners_.erase(it) : std::next(it);
  }
}

void Bridge::deliver(std::string_view event, const Json& payload) {
  const auto listeners = listeners_.find(event);
  if (listeners == listeners_.end()) return;
  if (nesting_depth(payload) > kMaxValueDepth) {
    warn("dropped the event " + std::string(event) + ": its payload is nested too deeply");
    return;
  }
  // One script per window, however many listeners it has: three in one window and one in another
  // make two scripts.
  std::set<std::string> labels;
  for (const Listener& listener : listeners->second) labels.insert(listener.label);
  // The page script hands the event to each of its listeners.
  for (const std::string& label : labels) {
    evaluate_(label, std::string(kHostObject) + ".emit(" + script_literal(std::string(event)) + ", " +
                         script_literal(payload) + ")");
  }
}

void Bridge::emit(std::string_view event, const Json& payload) { deliver(event, payload); }

void Bridge::emit_when_subscribed(std::string_view event, const Json& payload) {
  if (listeners_.contains(event)) {
    deliver(event, payload);
    return;
  }
  auto held = held_events_.find(event);
  if (held == held_events_.end()) held = held_events_.emplace(std::string(event), std::vector<Json>{}).first;
  // Appended, so that listen replays them in the order they were emitted.
  held->second.push_back(payload);
}

std::string new_session_token() {
  std::random_device random;
  std::string token;
  static constexpr char kHex[] = "0123456789abcdef";
  // Each digit uses the low four bits of one draw, and 32 of them make 128 bits.
  for (int i = 0; i < 32; ++i) token += kHex[random() % 16];
  return token;
}

}  // namespace calmeria::shell
