// The real executable (with its test hooks) under Xvfb: the page, the asset scheme, the security
// policy, the bridge, the tray handlers, closing, and local storage across a restart.

#include <gtest/gtest.h>
#include <sodium.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "probe_process.h"

namespace calmeria::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

// Tests start the host as a separate process with launch(), then drive it from two sides: eval()
// runs JavaScript in the page and hands back a JSON result, while command() reads the window state
// and triggers close, click and tray actions. Results come back asynchronously, so checks that
// depend on the window system, the page or a process ending poll with a bounded number of tries.
// Where the host's own answers are not enough, free helpers read /proc for its memory mappings and
// its child processes. Digests of the built files need libsodium, which main initialises before
// the tests run.
class ShellIntegration : public HostTest {};

// The output is lower-case hex with two digits per byte, the same form the page's script builds
// with padStart, so the two strings can be compared directly: byte 10 is "0a" on both sides.
std::string sha256_hex(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Two digits for each of the 32 digest bytes plus the terminating zero that sodium_bin2hex
  // writes: 65 characters.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

// A close request travels through the window system: wait until the window's state settles.
Json state_when_visible_is(ProbeProcess& host, bool visible) {
  Json state;
  // Polls for about 2 s (100 tries, 20 ms apart). On a timeout the last state is returned without
  // an error, so the caller has to check "visible" itself.
  for (int i = 0; i < 100; ++i) {
    state = host.command("state").value;
    if (state["visible"] == visible) break;
    usleep(20'000);
  }
  return state;
}

TEST_F(ShellIntegration, ThePageLoadsAndMountsInTheShownMainWindow) {
  auto host = launch();
  // Mounting may finish after the load does, so the script waits up to 5 s (100 times 50 ms) for
  // the root's first child. If none appears it still returns, with mounted false, and the
  // comparison below shows which part failed.
  const auto page = host->eval(
      "for (let i = 0; i < 100 && !document.getElementById('root').childElementCount; i++)"
      "  await new Promise((r) => setTimeout(r, 50));"
      "return {title: document.title, lang: document.documentElement.lang, mounted: "
      "document.getElementById('root').childElementCount > 0, host: window.__CALMERIA_HOST__ === true}");
  ASSERT_TRUE(page.ok) << page.value;
  // Comparing whole objects also fails on a missing or an extra key.
  EXPECT_EQ(page.value, (Json{{"title", "Calmeria"}, {"lang", "fr"}, {"mounted", true}, {"host", true}}));

  const auto state = host->command("state");
  ASSERT_TRUE(state.ok);
  EXPECT_EQ(state.value["visible"], true);
  EXPECT_EQ(state.value["title"], "Calmeria");
  EXPECT_EQ(state.value["width"], 1280);
  EXPECT_EQ(state.value["height"], 800);
  EXPECT_EQ(state.value["skipTaskbar"], false);
}

TEST_F(ShellIntegration, TheBridgeAnswersCommandsAndRefusesWhatItMust) {
  auto host = launch();
  // settle() turns a resolved or rejected promise into a plain array, so one refusal does not
  // abort the script and a single eval reports them together. The forged message bypasses the
  // bridge and posts straight to the native handler with a wrong token: had quit_app been obeyed,
  // the process would be ending and the 300 ms timer could not answer.
  const auto answers = host->eval(
      "const b = window.__CALMERIA_BRIDGE__;"
      "const settle = (p) => p.then((v) => ['ok', v], (e) => ['error', e instanceof Error, e.message]);"
      "return {version: await settle(b.invoke('get_app_version')),"
      " safe: await settle(b.invoke('is_safe_mode')),"
      " unknown: await settle(b.invoke('format_disk')),"
      " service: await settle(b.invoke('shell.execute', {program: 'rm'})),"
      " badArgs: await settle(b.invoke('get_app_version', 42)),"
      " forged: await new Promise((resolve) => { window.webkit.messageHandlers.calmeria.postMessage("
      "   JSON.stringify({token: 'guess', id: 1, cmd: 'quit_app'})); setTimeout(() => resolve('still here'), "
      "300); }) }");
  ASSERT_TRUE(answers.ok) << answers.value;
  // A brace list of two plain strings becomes a JSON array, matching what settle() returns. The
  // version is spelled out, so raising the application's version means changing this line too.
  EXPECT_EQ(answers.value["version"], (Json{"ok", "0.1.0"}));
  EXPECT_EQ(answers.value["safe"], (Json{"ok", false}));
  // The middle element is the result of e instanceof Error: page code can rely on a real Error
  // with a message, not a bare string.
  EXPECT_EQ(answers.value["unknown"], (Json{"error", true, "unknown host command: format_disk"}));
  EXPECT_EQ(answers.value["service"], (Json{"error", true, "unknown host command: shell.execute"}));
  EXPECT_EQ(answers.value["badArgs"], (Json{"error", true, "get_app_version: arguments must be an object"}));
  EXPECT_EQ(answers.value["forged"], "still here");

  // A flood is answered, partly with errors, and the host stays up.
  const auto flood = host->eval(
      "const calls = Array.from({length: 3000}, () => window.__CALMERIA_BRIDGE__.invoke('get_app_version'));"
      "const results = await Promise.allSettled(calls);"
      "return {ok: results.filter((r) => r.status === 'fulfilled').length,"
      " refused: results.filter((r) => r.status === 'rejected' && /too "
      "many/.test(r.reason.message)).length}");
  ASSERT_TRUE(flood.ok) << flood.value;
  EXPECT_GT(flood.value["ok"].get<int>(), 0);
  EXPECT_GT(flood.value["refused"].get<int>(), 0);
  // A call rejected for another reason than "too many" falls in neither count, so the sum would
  // drop below 3000. A call left unanswered would keep allSettled, and with it the eval, from
  // finishing.
  EXPECT_EQ(flood.value["ok"].get<int>() + flood.value["refused"].get<int>(), 3000);
  // The limit may still be in force just after the flood, so a refusal is turned into 'later' and
  // accepted. What counts is that the page and the bridge still respond.
  EXPECT_EQ(
      host->eval("return await window.__CALMERIA_BRIDGE__.invoke('get_app_version').catch(() => 'later')").ok,
      true);
}

TEST_F(ShellIntegration, EveryFileOfTheBuildIsServedAsItIsWithItsType) {
  Json paths = Json::array();
  std::map<std::string, std::string> expected_digests;
  for (const auto& item : fs::recursive_directory_iterator(CALMERIA_WEB_DIST)) {
    if (!item.is_regular_file()) continue;
    // The key is the URL path of the file: audio/a.ogg below the build directory becomes
    // "/audio/a.ogg", with forward slashes from generic_string().
    const std::string path = "/" + fs::relative(item.path(), CALMERIA_WEB_DIST).generic_string();
    paths.push_back(path);
    expected_digests[path] = sha256_hex(read_file(item.path()));
  }
  auto host = launch();
  // The dumped JSON array is also a valid JavaScript array literal, with quotes in file names
  // already escaped, so it can be pasted into the script as it is.
  const auto served =
      host->eval("const out = {}; for (const path of " + paths.dump() +
                 ") {"
                 " const r = await fetch(path); const bytes = await r.arrayBuffer();"
                 " const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)))"
                 "   .map((b) => b.toString(16).padStart(2, '0')).join('');"
                 " out[path] = {status: r.status, type: r.headers.get('content-type'), digest,"
                 "   frameOptions: r.headers.get('x-frame-options')}; } return out;");
  ASSERT_TRUE(served.ok) << served.value;
  for (const auto& [path, digest] : expected_digests) {
    // This has to stop the test before the lookups below: served is const, and operator[] on a
    // const JSON object requires the key to exist.
    ASSERT_TRUE(served.value.contains(path)) << path;
    EXPECT_EQ(served.value[path]["status"], 200) << path;
    EXPECT_EQ(served.value[path]["digest"], digest) << path;
    // headers.get() gives null for an absent header, which arrives as JSON null and equals
    // nullptr.
    EXPECT_EQ(served.value[path]["frameOptions"], nullptr) << path << ": _headers is a file, not applied";
  }
  const std::map<std::string, std::string> types = {{"/robots.txt", "text/plain; charset=utf-8"},
                                                    {"/manifest.json", "application/json"},
                                                    {"/_headers", "text/plain; charset=utf-8"},
                                                    {"/index.html", "text/html; charset=utf-8"}};
  for (const auto& [path, type] : types) {
    // A file the build does not contain is passed over; the table fixes the type of those that are
    // there.
    if (served.value.contains(path)) {
      EXPECT_EQ(served.value[path]["type"], type) << path;
    }
  }
}

TEST_F(ShellIntegration, AReloadOnADeepRouteYieldsThePage) {
  auto host = launch();
  // The navigation is put off by 50 ms so that this eval can return its answer before the page it
  // runs in is torn down. The reload below is delayed for the same reason.
  ASSERT_TRUE(
      host->eval("setTimeout(() => location.assign('/playlist/morning-coffee'), 50); return true").ok);
  ASSERT_TRUE(host->wait_for_load(kOrigin + "/playlist/morning-coffee"));
  ASSERT_TRUE(host->eval("setTimeout(() => location.reload(), 50); return true").ok);
  ASSERT_TRUE(host->wait_for_load(kOrigin + "/playlist/morning-coffee"));
  // A mounted root shows that the page's scripts are also found when the document's own path is
  // nested, and the pathname shows that the route was kept instead of being sent back to "/".
  const auto page = host->eval(
      "for (let i = 0; i < 100 && !document.getElementById('root').childElementCount; i++)"
      "  await new Promise((r) => setTimeout(r, 50));"
      "return {path: location.pathname, title: document.title,"
      " mounted: document.getElementById('root').childElementCount > 0}");
  ASSERT_TRUE(page.ok) << page.value;
  EXPECT_EQ(page.value,
            (Json{{"path", "/playlist/morning-coffee"}, {"title", "Calmeria"}, {"mounted", true}}));
}

TEST_F(ShellIntegration, ThePolicyRefusesInlineAndForeignScripts) {
  auto host = launch();
  // The listener is added before either script element, or the first violation would be missed. An
  // allowed inline script would run during appendChild, so its flag can be read later without a
  // wait. The race gives the foreign script 5 s, and the 200 ms pause leaves time for violation
  // events, which are delivered asynchronously.
  const auto outcome = host->eval(
      "const violations = [];"
      "document.addEventListener('securitypolicyviolation', (e) => violations.push(e.blockedURI));"
      "window.__inlineRan = false;"
      "const inline = document.createElement('script'); inline.textContent = 'window.__inlineRan = true;';"
      "document.head.appendChild(inline);"
      "const foreign = document.createElement('script'); foreign.src = "
      "'https://scripts.example.invalid/x.js';"
      "const loaded = new Promise((r) => { foreign.onload = () => r('load'); foreign.onerror = () => "
      "r('error'); });"
      "document.head.appendChild(foreign);"
      "const foreignOutcome = await Promise.race([loaded, new Promise((r) => setTimeout(() => r('timeout'), "
      "5000))]);"
      "await new Promise((r) => setTimeout(r, 200));"
      "let evalAllowed = true; try { window.eval('1'); } catch (e) { evalAllowed = false; }"
      "const own = await fetch('/'); "
      "return {inlineRan: window.__inlineRan, foreign: foreignOutcome, violations, evalAllowed,"
      " policy: own.headers.get('content-security-policy')}");
  ASSERT_TRUE(outcome.ok) << outcome.value;
  EXPECT_EQ(outcome.value["inlineRan"], false);
  // Names under .invalid do not resolve, so an error alone could be a failed lookup. The violation
  // entry checked below is what ties the refusal to the policy.
  EXPECT_EQ(outcome.value["foreign"], "error");
  EXPECT_EQ(outcome.value["evalAllowed"], false);
  // The set drops duplicates and order. The refused eval may add an entry of its own, so the
  // checks test for membership and not for equality.
  const std::set<std::string> violations = outcome.value["violations"];
  EXPECT_TRUE(violations.contains("inline")) << outcome.value["violations"];
  EXPECT_TRUE(violations.contains("https://scripts.example.invalid/x.js")) << outcome.value["violations"];

  // The page's own modules are allowed by hash as well as by origin: one hash per embedded script.
  const std::string policy = outcome.value["policy"];
  std::size_t scripts = 0;
  for (const auto& item : fs::recursive_directory_iterator(CALMERIA_WEB_DIST)) {
    // The comparison adds 1 for a .js path and 0 for anything else.
    scripts += item.path().extension() == ".js";
  }
  std::size_t hashes = 0;
  // The search restarts one character past the last match, so each occurrence counts once:
  // "'sha256-a' 'sha256-b'" gives 2.
  for (std::size_t at = policy.find("'sha256-"); at != std::string::npos;
       at = policy.find("'sha256-", at + 1))
    ++hashes;
  // Equality works both ways: a script without a hash and a leftover hash without a script both
  // fail.
  EXPECT_EQ(hashes, scripts);
}

TEST_F(ShellIntegration, TrayAndCloseKeepTheSamePage) {
  auto host = launch();
  // The marker and the counter live on the window object, so loading the page again would wipe
  // them. That makes them evidence, further down, that hiding and showing keep the document.
  ASSERT_TRUE(
      host->eval(
              "window.__trayCount = 0; window.__marker = 'same page';"
              "await window.__CALMERIA_BRIDGE__.listen('tray-play-pause', () => { window.__trayCount++; });"
              "return true")
          .ok);

  ASSERT_TRUE(host->command("close").ok);
  EXPECT_EQ(state_when_visible_is(*host, false)["visible"], false) << "closing hides";

  ASSERT_TRUE(host->command("tray", "play_pause").ok);
  // The event reaches the page asynchronously, so the script waits up to 1 s (50 times 20 ms) for
  // the counter to move. It also shows that the hidden page still runs its listeners.
  const auto count = host->eval(
      "for (let i = 0; i < 50 && window.__trayCount === 0; i++) await new Promise((r) => setTimeout(r, 20));"
      "return window.__trayCount");
  EXPECT_EQ(count.value, 1);
  EXPECT_EQ(host->command("state").value["visible"], false) << "play/pause does not show the window";

  ASSERT_TRUE(host->command("tray", "show").ok);
  EXPECT_EQ(host->command("state").value["visible"], true);
  EXPECT_EQ(host->eval("return window.__marker").value, "same page");
  EXPECT_FALSE(host->saw_line_containing("load-finished")) << "the page was not reloaded";

  ASSERT_TRUE(host->command("click").ok);
  EXPECT_EQ(host->command("state").value["visible"], false) << "a primary click hides a visible window";
  ASSERT_TRUE(host->command("click").ok);
  EXPECT_EQ(host->command("state").value["visible"], true) << "and shows a hidden one";

  ASSERT_TRUE(host->command("tray", "quit").ok);
  // Closing merely hid the window; the tray's quit has to end the process, with code 0.
  EXPECT_EQ(host->wait_for_exit(10s), 0);
}

TEST_F(ShellIntegration, AnAtLoginLaunchStaysHiddenAndHandsItsEventsToThePageOnce) {
  auto host = launch({"--autostart"});
  const auto state = host->command("state");
  EXPECT_EQ(state.value["visible"], false);
  EXPECT_EQ(state.value["skipTaskbar"], true);
  EXPECT_EQ(state.value["skipPager"], true);

  // Emitted during set-up, long before the page listened: each arrives once, to the first listener.
  const auto events = host->eval(
      "const seen = [];"
      "const listen = (name, who) => window.__CALMERIA_BRIDGE__.listen(name, (e) => seen.push(who + ':' + "
      "e.event));"
      "await listen('audio:autoresume-on-boot', 'first');"
      "await listen('autostart:first-enable-toast', 'first');"
      "await new Promise((r) => setTimeout(r, 200));"
      "await listen('audio:autoresume-on-boot', 'second');"
      "await new Promise((r) => setTimeout(r, 200));"
      "return seen");
  ASSERT_TRUE(events.ok) << events.value;
  // Entries read "listener:event", so a replay to the later listener would show up as a third one
  // starting with "second:". The order is fixed because the two first listeners are registered one
  // after the other.
  EXPECT_EQ(events.value, (Json{"first:audio:autoresume-on-boot", "first:autostart:first-enable-toast"}));

  ASSERT_TRUE(host->command("click").ok);
  EXPECT_EQ(host->command("state").value["visible"], true);
  EXPECT_EQ(host->command("state").value["skipTaskbar"], true)
      << "accessory mode lasts for the whole process";
}

TEST_F(ShellIntegration, LocalStorageSurvivesARestart) {
  {
    // The inner scope destroys the first process object before the second launch, so the value
    // read later cannot come from a page that is still open.
    auto first = launch();
    const auto stored = first->eval(
        "localStorage.setItem('calmeria:probe', 'gardé'); return localStorage.getItem('calmeria:probe')");
    // The accented letter also checks that text passes unchanged through the script, the storage
    // and the JSON reply.
    ASSERT_EQ(stored.value, "gardé");
    // quit_app ends the process with code 0 (its own reply may never arrive).
    first->eval("setTimeout(() => window.__CALMERIA_BRIDGE__.invoke('quit_app'), 50); return true");
    EXPECT_EQ(first->wait_for_exit(15s), 0);
  }
  auto second = launch();
  EXPECT_EQ(second->eval("return localStorage.getItem('calmeria:probe')").value, "gardé");
  second->terminate();
  EXPECT_EQ(second->wait_for_exit(15s), 0) << "SIGTERM ends the host normally";
}

// "55d0c1a2b000-55d0c1a2c000 r--p …": the line that opens a mapping's block in /proc/PID/smaps.
bool is_mapping_header(const std::string& line) {
  const std::size_t dash = line.find('-');
  const std::size_t space = line.find(' ');
  // A header has a dash before its first space. A detail line such as "Rss:   132 kB" has no dash
  // and is turned away, as is a line whose first dash comes after the space.
  if (dash == 0 || dash == std::string::npos || space == std::string::npos || dash > space) return false;
  for (std::size_t i = 0; i < space; ++i) {
    // Apart from that one dash, the text before the space must be hex digits; the cast keeps
    // isxdigit() defined for negative char values.
    if (i != dash && !std::isxdigit(static_cast<unsigned char>(line[i]))) return false;
  }
  return true;
}

bool has_gpu_render_node() {
  // With the error_code overloads a missing or unreadable /dev/dri ends the loop and gives false,
  // where the plain ones would throw.
  std::error_code error;
  for (fs::directory_iterator it("/dev/dri", error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

// Resident KiB of the mappings of `file` in process `pid` (the Rss lines of /proc/PID/smaps).
long resident_kib_of(pid_t pid, const fs::path& file) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  // The kernel lists mappings under the resolved path, so a name that goes through a symbolic link
  // would match nothing and the total would stay 0.
  const std::string name = fs::canonical(file).string();
  long total = 0;
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    if (is_mapping_header(line)) {
      // The path closes the header line, so the end of the line is compared. The length test comes
      // first because the subtraction would wrap around on a shorter line. The flag then holds for
      // the detail lines up to the next header.
      inside = line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0;
    } else if (inside && line.starts_with("Rss:")) {
      // stol() skips the blanks and stops at the unit: "Rss:   132 kB" adds 132. One file usually
      // has several mappings, with different rights, and they are summed.
      total += std::stol(line.substr(4));
    }
  }
  return total;
}

fs::path largest_audio_file() {
  fs::path largest;
  for (const auto& item : fs::directory_iterator(fs::path(CALMERIA_WEB_DIST) / "audio")) {
    // The empty() test comes first, since file_size() throws on an empty path. Of equally large
    // files the first one met is kept, and with no regular file the result stays empty.
    if (item.is_regular_file() && (largest.empty() || item.file_size() > fs::file_size(largest)))
      largest = item.path();
  }
  return largest;
}

TEST_F(ShellIntegration, AServedTrackDoesNotStayInTheHostsMemory) {
  const fs::path track = largest_audio_file();
  ASSERT_FALSE(track.empty()) << "the build has no audio file";
  const long track_kib = static_cast<long>(fs::file_size(track) / 1024);
  auto host = launch();
  // Measured after the launch, so pages of the executable that are resident from starting up are
  // not counted as growth.
  const long before = resident_kib_of(host->pid(), CALMERIA_PROBE_EXECUTABLE);
  const auto fetched =
      host->eval("let total = 0; for (let i = 0; i < 3; i++) total += (await (await fetch('/audio/" +
                 track.filename().string() + "')).arrayBuffer()).byteLength; return total");
  ASSERT_TRUE(fetched.ok) << fetched.value;
  // The byte total proves that the three bodies arrived in full; a short or failed response would
  // keep memory low for the wrong reason.
  ASSERT_EQ(fetched.value, 3 * fs::file_size(track));
  // The pages go back once the web view lets go of the last response, soon after the page has it.
  long grown = 0;
  for (int i = 0; i < 100; ++i) {
    grown = resident_kib_of(host->pid(), CALMERIA_PROBE_EXECUTABLE) - before;
    // For a 4096 KiB track the growth must fall below 1024 KiB within about 5 s. Pages kept after
    // serving would leave it near the full 4096, and repeated fetches of the same pages do not add
    // up. A negative value, when other pages were dropped meanwhile, passes too.
    if (grown < track_kib / 4) break;
    usleep(50'000);
  }
  EXPECT_LT(grown, track_kib / 4) << "KiB of the executable still resident after serving a " << track_kib
                                  << " KiB track three times";
}

TEST_F(ShellIntegration, WithoutAGpuTheHostLoadsNoOpenGlDriver) {
  // With a render node present, loading a driver is legitimate, so the test would say nothing
  // there.
  if (has_gpu_render_node()) GTEST_SKIP() << "this machine has a GPU";
  auto host = launch();
  // The maps file names the files mapped into the process, so a loaded library shows up by path.
  // Searching for part of the name makes the version suffix irrelevant.
  const std::string maps = read_file("/proc/" + std::to_string(host->pid()) + "/maps");
  for (const char* driver : {"libLLVM", "swrast_dri", "libEGL_mesa", "libGLX_mesa"})
    EXPECT_EQ(maps.find(driver), std::string::npos) << driver << " is loaded in the host";
}

// Only the updater fetches, and most starts do not: libcurl and the TLS, SSH, LDAP and RTMP libraries it
// brings are opened on the first fetch, not linked into every start.
TEST_F(ShellIntegration, AStartedHostHasNotLoadedTheNetworkLibrary) {
  auto host = launch();
  const std::string maps = read_file("/proc/" + std::to_string(host->pid()) + "/maps");
  for (const char* library : {"libcurl", "libssh2", "libldap", "librtmp"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded in the host";
}

// The web processes the host started (children named WebKitWebProcess).
std::vector<pid_t> web_processes_of(pid_t host) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Entries of /proc that start with a digit are processes; the rest are files and directories
    // of the kernel.
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    const std::string stat = read_file(entry.path() / "stat");
    // The line reads "123 (name) S 77 ...". The name may itself contain spaces or parentheses, so
    // it is taken from the first opening to the last closing one. Text without both, such as an
    // empty read, is skipped.
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > stat.size()) continue;
    // The kernel cuts the name to 15 characters, which drops the last letter of WebKitWebProcess.
    const bool web_process = stat.substr(open + 1, close - open - 1).starts_with("WebKitWebProces");
    const bool ended = stat[close + 2] == 'Z';  // not yet reaped
    // The parent's id starts four characters after the closing parenthesis, and stoi() stops at
    // the next blank. Leaving out ended processes matters after a kill: one not yet reaped would
    // be counted beside its replacement.
    if (web_process && !ended && std::stoi(stat.substr(close + 4)) == host) found.push_back(std::stoi(name));
  }
  return found;
}

// The shop's music plays in the web process: one that dies is replaced and the page loaded again, at once;
// one that dies again right after that is replaced after a wait, not in a tight loop.
TEST_F(ShellIntegration, AKilledWebProcessIsReplacedAndOneKilledAgainAfterAWait) {
  auto host = launch();
  for (int round = 0; round < 2; ++round) {
    // Looked up again in each round, because the replacement has a new process id.
    const std::vector<pid_t> web = web_processes_of(host->pid());
    ASSERT_EQ(web.size(), 1u);
    ASSERT_EQ(kill(web[0], SIGKILL), 0);
    // Waiting for the load makes sure that the next round kills the replacement and that its death
    // follows closely on a fresh start.
    ASSERT_TRUE(host->wait_for_load(kOrigin + "/")) << "the page was not loaded again, round " << round;
    EXPECT_TRUE(host->eval("return document.readyState").ok);
  }
  EXPECT_TRUE(host->saw_line_containing("[Shell] the web process crashed; reloading the page"));
  // The two messages tell the rounds apart: the first crash reloads at once, the second after 1 s.
  EXPECT_TRUE(host->saw_line_containing("[Shell] the web process crashed again; reloading the page in 1 s"));
}

TEST_F(ShellIntegration, AWebProcessThatHangsIsEndedAndItsPageLoadedAgain) {
  auto host = launch();
  const std::vector<pid_t> web = web_processes_of(host->pid());
  ASSERT_EQ(web.size(), 1u);
  // Stopped, the process keeps its page and its connection and answers nothing, as a deadlocked one does.
  ASSERT_EQ(kill(web[0], SIGSTOP), 0);
  // This wait has to outlast the 15 s of silence the host allows before it ends the process.
  ASSERT_TRUE(host->wait_for_load(kOrigin + "/")) << "the page was not loaded again";
  EXPECT_TRUE(host->eval("return document.readyState").ok);
  EXPECT_TRUE(host->saw_line_containing("[Shell] the web process has not answered for 15 s; ending it"));
  const std::vector<pid_t> now = web_processes_of(host->pid());
  // The stopped process must be gone: had the host started a new one beside it, the list would
  // hold two.
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0], web[0]) << "a new web process runs the page";
}

TEST_F(ShellIntegration, ThePagesScriptsRunWithoutAJit) {
  auto host = launch();
  // Running a script first means the engine has executed page code before its memory is examined.
  ASSERT_TRUE(host->eval("return [1, 2, 3].map((n) => n * 2).join()").ok);
  const std::vector<pid_t> web = web_processes_of(host->pid());
  ASSERT_EQ(web.size(), 1u);
  // A JIT keeps a region of anonymous executable memory for the code it writes; the interpreter has none.
  std::ifstream maps("/proc/" + std::to_string(web[0]) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, rights, offset, device, inode, path;
    // A mapping with nothing behind it has no sixth field, so path stays empty: "7f00-7f10 r-xp
    // 00000000 00:00 0" would fail the check. Executable mappings with a name, such as libraries
    // or [vdso], pass.
    fields >> range >> rights >> offset >> device >> inode >> path;
    EXPECT_FALSE(rights.find('x') != std::string::npos && path.empty())
        << "anonymous executable memory: " << line;
  }
}

}  // namespace
}  // namespace calmeria::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // It must run before sha256_hex() is used. A result of 1 means the library was already
  // initialised, so just negative values count as failure.
  if (sodium_init() < 0) return 1;
  return RUN_ALL_TESTS();
}
