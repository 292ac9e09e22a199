// The host side of the page bridge, driven with the messages a page posts and read back through
// the scripts it asks the backend to evaluate.

#include "shell/bridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace calmeria::shell {
namespace {

// Its origin, the part before "/playlist", is the one entry make_bridge puts in `trusted_origins`,
// so post() without a page argument speaks as the application's own page.
constexpr std::string_view kPage = "calmeria://localhost/playlist/chill";
// make_bridge gives this to the bridge and message() puts it in the text; the two must match or a
// message is dropped without an answer.
constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef";

struct Evaluated {
  std::string label;
  std::string script;
};

// The constructor builds a bridge with default limits, and post() feeds it page messages. Scripts
// it wants evaluated are only recorded in `evaluated_`; nothing runs them. A test that needs other
// limits must call make_bridge again before it adds its calls, because the new bridge replaces the
// old one together with its handlers.
class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() { make_bridge({}); }

  // The origins, token and clock are overwritten whatever the caller passed; the other options,
  // such as `burst` or `max_message_bytes`, stay as given.
  void make_bridge(BridgeOptions options) {
    options.trusted_origins = {"calmeria://localhost"};
    options.session_token = std::string(kToken);
    // The bridge reads the time through the fixture, so adding to `now_` moves its clock without
    // sleeping.
    options.now = [this] { return now_; };
    bridge_ = std::make_unique<Bridge>(std::move(options),
                                       [this](std::string_view label, const std::string& script) {
                                         // The label arrives as a view, so it is copied into the
                                         // record, which tests read after the callback has
                                         // returned.
                                         evaluated_.push_back({std::string(label), script});
                                       });
  }

  // `args` goes in unchecked, so a test can send a number or an array there. The field is always
  // present; tests about a missing token, id or args build their own object.
  static std::string message(std::int64_t id, std::string_view cmd, const Json& args = Json::object()) {
    return Json{{"token", kToken}, {"id", id}, {"cmd", cmd}, {"args", args}}.dump();
  }

  void post(const std::string& text, std::string_view page = kPage) {
    bridge_->on_page_message("main", page, text);
  }

  // Returns the scripts recorded since the last call and forgets them, so each check sees only its
  // own step. A bare `scripts();` in a test throws away the answers to its setup messages.
  std::vector<std::string> scripts() {
    std::vector<std::string> all;
    for (const auto& e : evaluated_) all.push_back(e.script);
    evaluated_.clear();
    return all;
  }

  // The exact text the bridge should evaluate to answer a call: settle(7, true, "0.1.0") gives
  // `window.__CALMERIA_BRIDGE__.__host.settle(7, true, "0.1.0")`. For a refused call `ok` is false
  // and the value is the error message.
  static std::string settle(std::int64_t id, bool ok, const Json& value) {
    return "window.__CALMERIA_BRIDGE__.__host.settle(" + std::to_string(id) + ", " + (ok ? "true" : "false") +
           ", " + script_literal(value) + ")";
  }
  // An event emitted without a payload is expected to carry `null`, hence the default.
  static std::string event(std::string_view name, const Json& payload = nullptr) {
    return "window.__CALMERIA_BRIDGE__.__host.emit(" + script_literal(std::string(name)) + ", " +
           script_literal(payload) + ")";
  }

  // Stands still unless a test adds to it, so the call budget does not refill by itself.
  std::chrono::steady_clock::time_point now_{};
  // Held by pointer so that a test can replace the bridge or destroy it while a reply is still
  // outstanding.
  std::unique_ptr<Bridge> bridge_;
  std::vector<Evaluated> evaluated_;
};

TEST_F(BridgeTest, ACommandIsAnsweredWithItsIdAndValue) {
  bridge_->add_call("get_app_version", [](const Json&) { return Outcome::success("0.1.0"); });
  post(message(7, "get_app_version"));
  ASSERT_EQ(evaluated_.size(), 1u);
  EXPECT_EQ(evaluated_[0].label, "main");
  EXPECT_EQ(evaluated_[0].script, settle(7, true, "0.1.0"));
}

// Three messages reach the handler: one with an argument object, one without the `args` field and
// one with `args` set to null. The last two must look the same to it, so a handler can count on
// getting an object.
TEST_F(BridgeTest, ArgumentsReachTheHandlerAndMissingArgumentsAreAnEmptyObject) {
  std::vector<Json> seen;
  bridge_->add_call("store.set", [&](const Json& args) {
    seen.push_back(args);
    return Outcome::success();
  });
  post(message(1, "store.set", {{"key", "autostart_enabled"}, {"value", false}}));
  post(Json{{"token", kToken}, {"id", 2}, {"cmd", "store.set"}}.dump());
  post(Json{{"token", kToken}, {"id", 3}, {"cmd", "store.set"}, {"args", nullptr}}.dump());
  ASSERT_EQ(seen.size(), 3u);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(seen[0], (Json{{"key", "autostart_enabled"}, {"value", false}}));
  EXPECT_EQ(seen[1], Json::object());
  EXPECT_EQ(seen[2], Json::object());
}

// Each of these messages has the right token and a numeric id, so each must get exactly one failed
// answer under that id instead of silence.
TEST_F(BridgeTest, RefusedCallsAreRejectedWithAMessageThePageCanCatch) {
  bridge_->add_call("get_app_version", [](const Json&) { return Outcome::success("0.1.0"); });
  // Registered like the others and still refused, with a different message than an unknown name
  // gets: adding a call does not by itself open it to the page.
  bridge_->add_call("debug.read_file", [](const Json&) { return Outcome::success("secret"); });
  // The return type is spelled out because a body that only throws would be deduced as returning
  // void. The exception must end up as a failed answer made of the command name and its what()
  // text.
  bridge_->add_call("store.get", [](const Json&) -> Outcome { throw std::runtime_error("disk on fire"); });
  struct Case {
    std::string message;
    std::string page;
    std::string error;
  };
  // The page in row 4 begins with the text of the allowed origin but has a longer host, so a
  // comparison by prefix would let it through. Row 7 has a number as its command; its id can still
  // be read, so it is answered too.
  const std::vector<Case> cases = {
      {message(1, "no_such_command"), std::string(kPage), "unknown host command: no_such_command"},
      {message(2, "debug.read_file"), std::string(kPage),
       "host call not allowed for this page: debug.read_file"},
      {message(3, "get_app_version"), "https://evil.example/",
       "host calls are only open to the application's own page"},
      {message(4, "get_app_version"), "calmeria://localhost.evil.example/",
       "host calls are only open to the application's own page"},
      {message(5, "get_app_version", 42), std::string(kPage), "get_app_version: arguments must be an object"},
      {message(6, "get_app_version", Json::array({1})), std::string(kPage),
       "get_app_version: arguments must be an object"},
      {Json{{"token", kToken}, {"id", 7}, {"cmd", 12}}.dump(), std::string(kPage),
       "host call without a command name"},
      {message(8, "store.get"), std::string(kPage), "store.get failed: disk on fire"},
  };
  for (const Case& c : cases) {
    post(c.message, c.page);
    // The id is read back from the message, so each row's answer is checked against the id that
    // row sent.
    const std::int64_t id = Json::parse(c.message)["id"];
    EXPECT_EQ(scripts(), std::vector<std::string>{settle(id, false, c.error)}) << c.message;
  }
}

// Unlike a refusal, a drop leaves no trace on the page: no script is evaluated, even where the
// message has a usable id but the token is absent or wrong.
TEST_F(BridgeTest, MessagesWithoutTheSessionTokenOrAnIdAreDropped) {
  bool called = false;
  bridge_->add_call("quit_app", [&](const Json&) {
    called = true;
    return Outcome::success();
  });
  // The first four texts are not JSON objects at all. The others are objects with one thing wrong
  // each: no token, a wrong token, an id that is a string, and no id.
  for (const std::string& text : {
           std::string("not json"),
           std::string(""),
           std::string("[1,2]"),
           std::string("\x80\xff"),
           Json{{"id", 1}, {"cmd", "quit_app"}}.dump(),
           Json{{"token", "guessed"}, {"id", 1}, {"cmd", "quit_app"}}.dump(),
           Json{{"token", kToken}, {"id", "1"}, {"cmd", "quit_app"}}.dump(),
           Json{{"token", kToken}, {"cmd", "quit_app"}}.dump(),
       }) {
    post(text);
  }
  EXPECT_FALSE(called);
  EXPECT_TRUE(evaluated_.empty());
}

// The clock stands still during the first loop, so of 8 calls the first 5 use up the burst and 6
// to 8 are refused without reaching the handler.
TEST_F(BridgeTest, AFloodIsRefusedUntilTheBudgetRefills) {
  make_bridge({.burst = 5, .calls_per_second = 10});
  int calls = 0;
  bridge_->add_call("get_app_version", [&](const Json&) {
    ++calls;
    return Outcome::success("0.1.0");
  });
  for (int i = 1; i <= 8; ++i) post(message(i, "get_app_version"));
  EXPECT_EQ(calls, 5);
  const auto answered = scripts();
  // Calls over the budget are still answered, so the page's promise does not hang; the last script
  // belongs to id 8.
  EXPECT_EQ(answered.back(), settle(8, false, "too many host calls; try again shortly"));

  // At 10 calls per second, 200 ms give back 2 calls to an empty budget: 9 and 10 run, 11 is
  // refused, and the count goes from 5 to 7.
  now_ += std::chrono::milliseconds(200);  // two calls' worth
  for (int i = 9; i <= 11; ++i) post(message(i, "get_app_version"));
  EXPECT_EQ(calls, 7);
}

// The 200 characters of text alone pass the limit of 100 bytes. The refusal still carries id 1, so
// the id has to be found even in a message that is too large.
TEST_F(BridgeTest, AnOversizedMessageIsRefused) {
  make_bridge({.max_message_bytes = 100});
  bridge_->add_call("log.write", [](const Json&) { return Outcome::success(); });
  post(message(1, "log.write", {{"message", std::string(200, 'x')}}));
  EXPECT_EQ(scripts(), std::vector<std::string>{settle(1, false, "host call too large")});
}

TEST_F(BridgeTest, AnAsynchronousReplySettlesOnceAndNotAfterTheBridgeIsGone) {
  // Each call of the handler overwrites this, so after the second post it answers id 4 and no
  // longer id 3.
  Reply kept;
  bridge_->add_call("updater.check", [&](const Json&, Reply reply) { kept = reply; });
  post(message(3, "updater.check"));
  EXPECT_TRUE(evaluated_.empty());
  kept(Outcome::success(Json{{"available", false}}));
  // The first outcome wins: this second use of the same reply must add no script.
  kept(Outcome::failure("twice"));
  EXPECT_EQ(scripts(), std::vector<std::string>{settle(3, true, Json{{"available", false}})});

  post(message(4, "updater.check"));
  bridge_.reset();
  kept(Outcome::success());  // must not touch the destroyed bridge
  EXPECT_TRUE(evaluated_.empty());
}

// The `id` inside `args` names a listener and is separate from the message's own id. Both are
// needed here, since unlisten removes one listener of an event and the bridge stops sending only
// when the last is gone.
TEST_F(BridgeTest, EventsGoToTheListeningPageAndStopAfterUnlisten) {
  bridge_->emit("tray-play-pause");
  EXPECT_TRUE(evaluated_.empty()) << "nobody listens yet";

  post(message(1, "event.listen", {{"event", "tray-play-pause"}, {"id", 10}}));
  post(message(2, "event.listen", {{"event", "tray-play-pause"}, {"id", 11}}));
  scripts();
  bridge_->emit("tray-play-pause");
  // One evaluation per page; the page script hands it to each of its listeners.
  EXPECT_EQ(scripts(), std::vector<std::string>{event("tray-play-pause")});

  post(message(3, "event.unlisten", {{"event", "tray-play-pause"}, {"id", 10}}));
  scripts();
  bridge_->emit("tray-play-pause");
  EXPECT_EQ(scripts().size(), 1u) << "one listener is left";

  post(message(4, "event.unlisten", {{"event", "tray-play-pause"}, {"id", 11}}));
  scripts();
  bridge_->emit("tray-play-pause");
  EXPECT_TRUE(scripts().empty());
}

// emit_when_subscribed keeps an event that nobody listens to, where emit drops it. A listener
// takes only the kept event of its own name, and its listen call is settled before that event is
// sent.
TEST_F(BridgeTest, StartUpEventsWaitForTheFirstListenerAndAreDeliveredOnce) {
  bridge_->emit_when_subscribed("autostart:first-enable-toast");
  bridge_->emit_when_subscribed("audio:autoresume-on-boot");
  EXPECT_TRUE(evaluated_.empty());

  post(message(1, "event.listen", {{"event", "audio:autoresume-on-boot"}, {"id", 5}}));
  EXPECT_EQ(scripts(),
            (std::vector<std::string>{settle(1, true, nullptr), event("audio:autoresume-on-boot")}));

  // Delivery used up the kept event, so a second listener for the same name gets just its answer.
  post(message(2, "event.listen", {{"event", "audio:autoresume-on-boot"}, {"id", 6}}));
  EXPECT_EQ(scripts(), std::vector<std::string>{settle(2, true, nullptr)}) << "only once";

  // A reload loses the listeners but not the events still kept for others.
  bridge_->on_page_reset("main");
  post(message(3, "event.listen", {{"event", "autostart:first-enable-toast"}, {"id", 1}}));
  EXPECT_EQ(scripts(),
            (std::vector<std::string>{settle(3, true, nullptr), event("autostart:first-enable-toast")}));
}

TEST_F(BridgeTest, AStartUpEventEmittedWhileThePageListensIsDeliveredAtOnce) {
  post(message(1, "event.listen", {{"event", "app:crash-loop-detected"}, {"id", 1}}));
  scripts();
  bridge_->emit_when_subscribed("app:crash-loop-detected");
  EXPECT_EQ(scripts(), std::vector<std::string>{event("app:crash-loop-detected")});
}

// After a reset the page has to listen again before plain events reach it.
TEST_F(BridgeTest, APageResetDropsItsListeners) {
  post(message(1, "event.listen", {{"event", "tray-play-pause"}, {"id", 1}}));
  scripts();
  bridge_->on_page_reset("main");
  bridge_->emit("tray-play-pause");
  EXPECT_TRUE(evaluated_.empty());
}

// The event goes out before the emit call is settled, the reverse of the order in which a listen
// call hands over a kept event.
TEST_F(BridgeTest, ThePageCanEmitToItsOwnListeners) {
  post(message(1, "event.listen", {{"event", "calmeria:ping"}, {"id", 1}}));
  scripts();
  post(message(2, "event.emit", {{"event", "calmeria:ping"}, {"payload", {{"n", 1}}}}));
  EXPECT_EQ(scripts(),
            (std::vector<std::string>{event("calmeria:ping", {{"n", 1}}), settle(2, true, nullptr)}));
  post(message(3, "event.listen", {{"id", 1}}));
  EXPECT_EQ(scripts(), std::vector<std::string>{settle(3, false, "event.listen: expected {event, id}")});
}

// `levels` arrays inside each other, as JSON text written by hand (the page's JSON.stringify does the same).
std::string nested_array_text(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The arguments go in as raw text, so a test can send escapes, broken bytes and depths exactly as
// written. `cmd` is not escaped either and must hold no quotes or backslashes.
std::string message_with_args_text(std::int64_t id, std::string_view cmd, std::string_view args_text) {
  return "{\"token\":\"" + std::string(kToken) + "\",\"id\":" + std::to_string(id) + ",\"cmd\":\"" +
         std::string(cmd) + "\",\"args\":" + std::string(args_text) + "}";
}

// Rows with an expected value must be stored and settled with null; rows without one must be
// refused before the handler runs. The id can be 5 for every row because scripts() empties the
// record each time.
TEST_F(BridgeTest, EveryCallIsAnsweredWhateverItsArgumentsHold) {
  std::vector<Json> stored;
  bridge_->add_call("store.set", [&](const Json& args) {
    // `args` is const, so the lookup cannot add a missing key; every row that reaches the handler
    // has to carry "value".
    stored.push_back(args["value"]);
    return Outcome::success();
  });
  const std::string too_deep = "store.set: arguments nested more than 64 levels deep are not accepted";
  struct Case {
    const char* name;
    std::string args_text;
    std::optional<Json> stored;  // nothing: refused with `too_deep`
  };
  // EF BF BD is U+FFFD, the replacement character. The first expected string is split in two
  // because the `b` would otherwise be read as part of the hex escape before it. In the row of
  // invalid bytes, C0 AF ED A0 80 are five bytes and become five replacement characters, one for
  // each.
  for (const Case& c : {
           // A lone surrogate as JSON.stringify writes it, high or low, in a value or a key.
           Case{"lone high surrogate", R"({"key":"k","value":"a\ud83db"})",
                Json("a\xEF\xBF\xBD"
                     "b")},
           Case{"lone low surrogate", R"({"key":"k","value":"\udc00"})", Json("\xEF\xBF\xBD")},
           Case{"high surrogate at the end", R"({"key":"k","value":"x\ud800"})", Json("x\xEF\xBF\xBD")},
           Case{"a pair stays a pair", R"({"key":"k","value":"\ud83c\udfb5"})", Json("\xF0\x9F\x8E\xB5")},
           Case{"lone surrogate in a key", R"({"key":"k","value":{"\udbff":1}})", Json{{"\xEF\xBF\xBD", 1}}},
           Case{"escaped backslash before u", R"({"key":"k","value":"\\ud800"})", Json("\\ud800")},
           Case{"invalid UTF-8 bytes", "{\"key\":\"k\",\"value\":\"a\xC0\xAF\xED\xA0\x80z\"}",
                Json("a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz")},
           Case{"64 levels", R"({"key":"k","value":)" + nested_array_text(64) + "}",
                Json::parse(nested_array_text(64))},
           Case{"65 levels", R"({"key":"k","value":)" + nested_array_text(65) + "}", std::nullopt},
           Case{"10 000 levels", R"({"key":"k","value":)" + nested_array_text(10'000) + "}", std::nullopt},
           Case{"100 000 levels of objects",
                R"({"key":"k","value":)" +
                    [] {
                      std::string text;
                      // Five characters per level to open and one to close make about 600 KB of
                      // text. The row expects the refusal for depth, so the default
                      // `max_message_bytes` has to be larger than that.
                      for (int i = 0; i < 100'000; ++i) text += "{\"a\":";
                      return text + "1" + std::string(100'000, '}');
                    }() +
                    "}",
                std::nullopt},
       }) {
    stored.clear();
    post(message_with_args_text(5, "store.set", c.args_text));
    if (c.stored) {
      EXPECT_EQ(scripts(), std::vector<std::string>{settle(5, true, nullptr)}) << c.name;
      ASSERT_EQ(stored.size(), 1u) << c.name;
      EXPECT_EQ(stored[0], *c.stored) << c.name;
    } else {
      EXPECT_EQ(scripts(), std::vector<std::string>{settle(5, false, too_deep)}) << c.name;
      EXPECT_TRUE(stored.empty()) << c.name;
    }
  }
}

// The depth limit holds on the way out as well: 64 levels pass unchanged, 65 do not.
TEST_F(BridgeTest, AnAnswerOrEventTooDeepForThePageBecomesAnError) {
  Json deep = Json::array();  // 64 levels
  // The empty array is level 1 and the loop wraps it 63 times, which gives 64.
  for (int i = 1; i < 64; ++i) deep = Json::array({deep});
  Json deepest = Json::array({deep});
  bridge_->add_call("store.get",
                    [&](const Json& args) { return Outcome::success(args["key"] == "ok" ? deep : deepest); });
  post(message(1, "store.get", {{"key", "ok"}}));
  EXPECT_EQ(scripts(), std::vector<std::string>{settle(1, true, deep)});
  post(message(2, "store.get", {{"key", "deeper"}}));
  EXPECT_EQ(scripts(), std::vector<std::string>{
                           settle(2, false, "the host's answer is nested more than 64 levels deep")});

  post(message(3, "event.listen", {{"event", "e"}, {"id", 1}}));
  scripts();
  bridge_->emit("e", deepest);
  // An event has no call that could be rejected, so one that is too deep is simply not sent; the
  // listener stays and gets the next.
  EXPECT_TRUE(scripts().empty());
  bridge_->emit("e", deep);
  EXPECT_EQ(scripts(), std::vector<std::string>{event("e", deep)});
}

TEST(BridgeHelpers, NestingDepth) {
  EXPECT_EQ(nesting_depth(Json(1)), 0);
  EXPECT_EQ(nesting_depth(Json::object()), 1);
  // The longest chain counts: the outer object, the array in "a", the object inside it and the
  // empty array in "b" make 4. The branch "c" only reaches 2.
  EXPECT_EQ(nesting_depth(Json::parse(R"({"a":[1,{"b":[]}],"c":{}})")), 4);
  Json deep = Json::array();
  // Moving hands the nest over at each step instead of copying all its levels again. At this depth
  // a count that recursed once per level could exhaust the stack.
  for (int i = 1; i < 100'000; ++i) deep = Json::array({std::move(deep)});
  EXPECT_EQ(nesting_depth(deep), 100'000);
}

TEST(BridgeHelpers, OriginOfAnAddress) {
  EXPECT_EQ(origin_of("calmeria://localhost/playlist/x?y#z"), "calmeria://localhost");
  EXPECT_EQ(origin_of("CALMERIA://LocalHost"), "calmeria://localhost");
  EXPECT_EQ(origin_of("http://localhost:1420/"), "http://localhost:1420");
  EXPECT_EQ(origin_of("calmeria://localhost.evil.example/"), "calmeria://localhost.evil.example");
  EXPECT_EQ(origin_of("about:blank"), "");
  EXPECT_EQ(origin_of("calmeria:///x"), "");
  EXPECT_EQ(origin_of(""), "");
}

TEST(BridgeHelpers, ScriptLiteralsCannotBreakOutOfTheScript) {
  EXPECT_EQ(script_literal("a\"b\\c"), R"("a\"b\\c")");
  // The argument holds the real U+2028 character, while the raw string expects its six-character
  // escape. JSON allows that character unescaped, but older JavaScript engines take it as a line
  // end inside a string literal.
  EXPECT_EQ(script_literal("\u2028</script>"), R"("\u2028</script>")");
  // A byte that is not valid UTF-8 becomes the escape for U+FFFD instead of making the conversion
  // fail.
  EXPECT_EQ(script_literal(std::string("bad \xff utf8")), "\"bad \\ufffd utf8\"");
}

TEST(BridgeHelpers, ThePageScriptCarriesTheSessionToken) {
  const std::string script = bridge_page_script("feedface");
  EXPECT_NE(script.find("'feedface'"), std::string::npos);
  // The placeholder must be gone entirely, not just have the token next to it.
  EXPECT_EQ(script.find("@CALMERIA_SESSION_TOKEN@"), std::string::npos);
  EXPECT_NE(script.find("__CALMERIA_BRIDGE__"), std::string::npos);
  EXPECT_NE(new_session_token(), new_session_token());
  EXPECT_EQ(new_session_token().size(), 32u);
}

}  // namespace
}  // namespace calmeria::shell
