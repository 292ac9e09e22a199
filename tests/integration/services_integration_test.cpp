// The host's services in the real executable under Xvfb: single instance, window state, the page's
// bridge (first-enable notice, tray play/pause, boot-crash clearance), page services and link clicks.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "probe_process.h"

namespace calmeria::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

// Polls `condition` (a script expression) in the page until it holds or `tries` × 100 ms pass, then
// returns `result` (another expression).
std::string poll_then(const std::string& condition, const std::string& result, int tries = 100) {
  return "for (let i = 0; i < " + std::to_string(tries) + " && !(" + condition +
         "); i++) await new Promise((r) => setTimeout(r, 100)); return " + result + ";";
}

class ServicesIntegration : public HostTest {
 protected:
  // Waits until the player application has mounted and its bridge subscriptions are in place.
  static void wait_for_mount(ProbeProcess& host) {
    auto mounted =
        host.eval(poll_then("document.getElementById('root').childElementCount > 0 && "
                            "window.__CALMERIA_DESKTOP__",
                            "true"));
    ASSERT_TRUE(mounted.ok) << mounted.value;
  }

  fs::path window_state_file() const {
    return home_ / ".config" / "fr.calmeria.player" / ".window-state.json";
  }
  fs::path boot_record() const { return home_ / ".local" / "share" / "calmeria" / ".boot_crashes.json"; }
};

TEST_F(ServicesIntegration, ASecondStartShowsTheRunningInstancesHiddenWindowAndEnds) {
  auto first = launch({"--autostart"});
  ASSERT_EQ(first->command("state").value["visible"], false);

  const std::string record_at_start = read_file(boot_record());

  // Even with --autostart, the second start shows the first instance's window.
  ProbeProcess second(home_, {"--autostart"});
  EXPECT_EQ(second.wait_for_exit(20s), 0);
  EXPECT_FALSE(second.saw_line_containing("event load-finished")) << "the second process made a window";

  EXPECT_EQ(first->command("state").value["visible"], true);

  // A few more clicks on the launcher: none of these starts is a launch of the application, so the
  // boot-crash record still holds the running instance's launch alone, and a restart soon after is
  // not taken for a crash loop.
  for (int i = 0; i < 3; ++i) {
    ProbeProcess again(home_);
    EXPECT_EQ(again.wait_for_exit(20s), 0);
  }
  Json record = Json::parse(read_file(boot_record()), nullptr, false);
  ASSERT_TRUE(record.is_array()) << read_file(boot_record());
  EXPECT_EQ(record.size(), 1u) << read_file(boot_record());
  EXPECT_EQ(read_file(boot_record()), record_at_start);

  // Once the first instance has ended, a start is the running instance again.
  ASSERT_TRUE(first->command("tray", "quit").ok);
  ASSERT_EQ(first->wait_for_exit(15s), 0);
  auto third = launch();
  EXPECT_EQ(third->command("state").value["visible"], true);
}

TEST_F(ServicesIntegration, SigtermDuringStartUpEndsWithExitCodeZero) {
  // The boot-crash record is written early in start-up, long before the window and its page exist: a
  // SIGTERM as soon as it appears must still end the process normally.
  ProbeProcess host(home_);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!fs::exists(boot_record()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(fs::exists(boot_record())) << "the host never recorded its launch";
  host.terminate();
  EXPECT_EQ(host.wait_for_exit(20s), 0);
}

TEST_F(ServicesIntegration, TheWindowStateIsSavedAtExitAndRestoredAtTheNextStart) {
  {
    auto host = launch();
    host->terminate();
    ASSERT_EQ(host->wait_for_exit(15s), 0);
  }
  Json saved = Json::parse(read_file(window_state_file()), nullptr, false);
  ASSERT_TRUE(saved.contains("main")) << read_file(window_state_file());
  EXPECT_EQ(saved["main"]["width"], 1280);
  EXPECT_EQ(saved["main"]["height"], 800);
  EXPECT_EQ(saved["main"]["decorated"], true);
  EXPECT_EQ(saved["main"]["maximized"], false);
  EXPECT_EQ(saved["main"]["fullscreen"], false);

  saved["main"]["width"] = 1100;
  saved["main"]["height"] = 700;
  saved["main"]["x"] = 40;
  saved["main"]["y"] = 30;
  write_file(window_state_file(), saved.dump());
  {
    auto host = launch();
    auto state = host->command("state");
    EXPECT_EQ(state.value["width"], 1100);
    EXPECT_EQ(state.value["height"], 700);
    host->terminate();
    ASSERT_EQ(host->wait_for_exit(15s), 0);
  }
  Json again = Json::parse(read_file(window_state_file()), nullptr, false);
  EXPECT_EQ(again["main"]["width"], 1100);
  EXPECT_EQ(again["main"]["x"], 40);
  EXPECT_EQ(again["main"]["y"], 30);

  // A window saved larger than today's screen (1400 × 900 here) opens fitted to it.
  again["main"]["width"] = 3000;
  again["main"]["height"] = 2000;
  write_file(window_state_file(), again.dump());
  {
    auto host = launch();
    auto state = host->command("state");
    EXPECT_EQ(state.value["width"], 1400) << state.value;
    EXPECT_EQ(state.value["height"], 900) << state.value;
    host->terminate();
    ASSERT_EQ(host->wait_for_exit(15s), 0);
  }

  // An unreadable file leaves the configured window.
  write_file(window_state_file(), "{not json");
  auto host = launch();
  auto state = host->command("state");
  EXPECT_EQ(state.value["width"], 1280);
  EXPECT_EQ(state.value["height"], 800);
}

TEST_F(ServicesIntegration, ThePageBridgeInTheRealHost) {
  auto host = launch();
  wait_for_mount(*host);

  // First launch: the French first-enable notice.
  const std::string french = "Calmeria démarrera avec votre PC. Modifiable dans Réglages → Démarrage.";
  auto notice = host->eval(poll_then("document.body.innerText.includes(" + Json(french).dump() + ")",
                                     "document.body.innerText.includes(" + Json(french).dump() + ")"));
  EXPECT_EQ(notice.value, true) << "no French first-enable notice";

  // The same event for an English page gives the English notice.
  const std::string english = "Calmeria will start with your PC. Change this in Settings → Startup.";
  auto english_notice = host->eval(
      "document.documentElement.lang = 'en-US';"
      "await window.__CALMERIA_BRIDGE__.emit('autostart:first-enable-toast');" +
      poll_then("document.body.innerText.includes(" + Json(english).dump() + ")",
                "document.body.innerText.includes(" + Json(english).dump() + ")"));
  EXPECT_EQ(english_notice.value, true) << "no English first-enable notice";

  // The desktop facts, read without a call for the platform and version.
  auto desktop = host->eval("return window.__CALMERIA_DESKTOP__");
  ASSERT_TRUE(desktop.ok) << desktop.value;
  EXPECT_EQ(desktop.value["os"], "linux");
  EXPECT_EQ(desktop.value["appVer"], "0.1.0");
  EXPECT_NE(desktop.value["osVer"], "unknown");

  // The tray's play/pause arrives as a window event, also while the window is hidden.
  ASSERT_TRUE(
      host->eval(
              "window.__toggles = 0;"
              "window.addEventListener('calmeria:tray-toggle-playback', () => window.__toggles++); return 1")
          .ok);
  ASSERT_TRUE(host->command("close").ok);
  ASSERT_TRUE(host->command("tray", "play_pause").ok);
  ASSERT_TRUE(host->command("tray", "play_pause").ok);
  auto toggles = host->eval(poll_then("window.__toggles >= 2", "window.__toggles", 50));
  EXPECT_EQ(toggles.value, 2);

  // The boot-crash record is there at start and gone 30 s after the page loaded.
  EXPECT_TRUE(fs::exists(boot_record()));
  const auto deadline = std::chrono::steady_clock::now() + 40s;
  while (fs::exists(boot_record()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(250ms);
  }
  EXPECT_FALSE(fs::exists(boot_record())) << "the boot-crash record was not cleared";
}

TEST_F(ServicesIntegration, PageServicesAnswerThroughTheBridge) {
  auto host = launch();
  wait_for_mount(*host);
  auto answers = host->eval(
      "const b = window.__CALMERIA_BRIDGE__;"
      "const settle = (p) => p.then((v) => ['ok', v], (e) => ['error', e.message]);"
      "const rid = await b.invoke('store.load', {path: 'settings.json'});"
      "await b.invoke('store.set', {rid, key: 'autostart_enabled', value: false});"
      "await b.invoke('store.save', {rid});"
      "return {"
      " firstRun: await b.invoke('store.get', {rid, key: 'first_run_done'}),"
      " absent: await b.invoke('store.get', {rid, key: 'nothing'}),"
      " escape: await settle(b.invoke('store.load', {path: '../../x.json'})),"
      " autostart: await b.invoke('autostart.is_enabled'),"
      " arch: await b.invoke('os.arch'),"
      " platform: await b.invoke('os.platform'),"
      " notifications: Notification.permission,"
      " granted: await b.invoke('notification.is_permission_granted'),"
      " filename: await b.invoke('window_state.filename'),"
      " log: await settle(b.invoke('log.write', {level: 'warn', message: 'from the page\\nsecond line'})),"
      " outside: await settle(b.invoke('opener.open_url', {url: 'https://example.org/'})),"
      " update: await settle(b.invoke('updater.check')),"
      " noUpdate: await settle(b.invoke('updater.download_and_install', {version: '9.9.9'})),"
      "}");
  ASSERT_TRUE(answers.ok) << answers.value;
  const Json& a = answers.value;
  EXPECT_EQ(a["firstRun"], (Json{{"found", true}, {"value", true}}));
  EXPECT_EQ(a["absent"], (Json{{"found", false}}));
  EXPECT_EQ(a["escape"][0], "error");
  EXPECT_EQ(a["autostart"], true) << "the first launch registers start at login";
  EXPECT_EQ(a["platform"], "linux");
  EXPECT_FALSE(a["arch"].get<std::string>().empty());
  EXPECT_EQ(a["notifications"], "granted");
  EXPECT_EQ(a["granted"], true);
  EXPECT_EQ(a["filename"], ".window-state.json");
  EXPECT_EQ(a["log"][0], "ok");
  EXPECT_EQ(a["outside"][0], "error");
  EXPECT_EQ(a["update"][0], "error") << "no update service is reachable here";
  EXPECT_EQ(a["noUpdate"][0], "error");

  // The page's write reached the host's own settings.json.
  Json settings = Json::parse(read_file(home_ / ".local" / "share" / "fr.calmeria.player" / "settings.json"));
  EXPECT_EQ(settings["autostart_enabled"], false);
  EXPECT_EQ(settings["first_run_done"], true);

  // The page's record is one line with the page's own target.
  std::string log = read_file(home_ / ".local" / "state" / "fr.calmeria.player" / "Calmeria.log");
  EXPECT_NE(log.find("[webview][WARN] from the page second line"), std::string::npos) << log;
}

// The web processes this host started (WebKit names them WebKitWebProcess).
std::vector<pid_t> web_processes_of(pid_t host) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_file(entry.path() / "stat");
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string command = stat.substr(open + 1, close - open - 1);
    pid_t parent = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    if (parent == host && command.starts_with("WebKitWebProces")) found.push_back(std::stoi(name));
  }
  return found;
}

TEST_F(ServicesIntegration, ACrashedWebProcessIsWrittenToTheLogFileAndThePageComesBack) {
  auto host = launch();
  const std::vector<pid_t> web = web_processes_of(host->pid());
  ASSERT_FALSE(web.empty()) << "no web process found";
  for (pid_t pid : web) kill(pid, SIGKILL);

  const fs::path log_file = home_ / ".local" / "state" / "fr.calmeria.player" / "Calmeria.log";
  std::string log;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (log.find("[app_lib][ERROR] [Shell] the web process") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    log = read_file(log_file);
  }
  EXPECT_NE(log.find("[app_lib][ERROR] [Shell] the web process"), std::string::npos) << log;
  EXPECT_TRUE(host->wait_for_load(kOrigin + "/")) << "the page was not loaded again";
}

TEST_F(ServicesIntegration, TheBotChallengeFrameMayLoadButNeverBecomeThePage) {
  auto host = launch();
  wait_for_mount(*host);
  // A frame from the bot challenge's origin, as the hosted sign-in page adds it (this machine has no network,
  // so it fails to load there: what matters is that the host lets it go).
  const std::string frame = "https://challenges.cloudflare.com/cdn-cgi/challenge-platform/frame";
  auto framed = host->eval("const f = document.createElement('iframe'); f.src = '" + frame +
                           "'; await new Promise((r) => { f.onload = r; f.onerror = r; setTimeout(r, 10000);"
                           " document.body.appendChild(f); });"
                           "return true");
  ASSERT_TRUE(framed.ok) << framed.value;
  EXPECT_EQ(host->eval("return location.href").value, kOrigin + "/") << "after the frame";
  EXPECT_FALSE(host->saw_line_containing("refused to navigate the page to " + frame))
      << "the frame was refused";
  // The same address as the top-level page is refused, and the application's page comes back.
  ASSERT_TRUE(host->eval("location.href = 'https://challenges.cloudflare.com/elsewhere'; return true").ok);
  bool seen = false;
  for (int i = 0; i < 400 && !seen; ++i) {
    seen =
        host->saw_line_containing("refused to show https://challenges.cloudflare.com/elsewhere as the page");
  }
  EXPECT_TRUE(seen) << "the top-level navigation was not refused";
  EXPECT_TRUE(host->wait_for_load(kOrigin + "/")) << "the application's page did not come back";
  wait_for_mount(*host);
  auto location = host->eval("return location.href");
  EXPECT_EQ(location.value, kOrigin + "/");
}

TEST_F(ServicesIntegration, LinksThatOpenANewWindowGoToTheSystemOnlyInScope) {
  // A stand-in default browser and mail client that note what they were asked to open.
  const fs::path opened = home_ / "opened.txt";
  const fs::path opener = home_ / "test-opener.sh";
  write_file(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
  fs::permissions(opener, fs::perms::owner_all);
  write_file(home_ / ".local" / "share" / "applications" / "calmeria-test-opener.desktop",
             "[Desktop Entry]\nType=Application\nName=Test opener\nNoDisplay=true\nExec=" + opener.string() +
                 " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;x-scheme-handler/mailto;\n");
  write_file(home_ / ".config" / "mimeapps.list",
             "[Default Applications]\nx-scheme-handler/https=calmeria-test-opener.desktop\n"
             "x-scheme-handler/http=calmeria-test-opener.desktop\n"
             "x-scheme-handler/mailto=calmeria-test-opener.desktop\n");

  auto host = launch();
  wait_for_mount(*host);
  // One click per script run, as a person clicks: the web view lets a page open one new window per
  // user action, and each run from the host counts as one.
  const std::string click =
      "const a = document.createElement('a'); a.href = HREF; a.target = '_blank';"
      "document.body.appendChild(a); a.click(); a.remove();"
      "await new Promise((r) => setTimeout(r, 300)); return location.href";
  for (const std::string href : {"https://example.org/elsewhere", "mailto:x@calmeria.fr?attach=/etc/passwd",
                                 "https://www.calmeria.fr/tarifs", "mailto:contact@calmeria.fr"}) {
    std::string script = click;
    script.replace(script.find("HREF"), 4, "'" + href + "'");
    auto clicked = host->eval(script);
    ASSERT_TRUE(clicked.ok) << clicked.value;
    EXPECT_EQ(clicked.value, kOrigin + "/") << "the page navigated away on " << href;
  }

  // Each address starts its own opener process, so they may land in either order.
  std::string text;
  const auto both_opened = [&text] {
    return text.find("mailto:") != std::string::npos &&
           text.find("https://www.calmeria.fr/tarifs") != std::string::npos;
  };
  for (int i = 0; i < 100 && !both_opened(); ++i) {
    std::this_thread::sleep_for(100ms);
    text = read_file(opened);
  }
  // Give a wrongly allowed out-of-scope address the same time to show up.
  std::this_thread::sleep_for(500ms);
  text = read_file(opened);
  EXPECT_NE(text.find("https://www.calmeria.fr/tarifs"), std::string::npos) << text;
  EXPECT_NE(text.find("mailto:contact@calmeria.fr"), std::string::npos) << text;
  EXPECT_EQ(text.find("example.org"), std::string::npos) << text;
  EXPECT_EQ(text.find("attach"), std::string::npos) << text;
}

}  // namespace
}  // namespace calmeria::testing
