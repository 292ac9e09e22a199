/*
 * Tests the updater from the address it asks to the executable it replaces. Key pairs and
 * signatures come from the real minisign tool, which must be installed, and the network is
 * replaced by functions that return prepared answers. SignedUpdate prepares a signed release
 * beside an old executable, and UpdaterServiceTest adds a service whose tasks run at once. The
 * central rule is that a refused update leaves the old executable and no temporary file behind.
 */
#include "core/updater.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "build_config.h"
#include "core/minisign.h"
#include "core/updater_service.h"
#include "scratch_dir.h"

namespace calmeria::core::updates {
namespace {

using calmeria::testing::read_file;
using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;

// Standard Base64 with padding, three bytes to four characters: "Man" becomes "TWFu".
std::string base64(const std::string& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t matter where char is signed: a byte above 0x7f would be extended with
    // one bits and spoil its neighbours.
    uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(n >> shift) & 63];
  }
  // One byte is left: its 8 bits fill two characters, the second padded with zero bits, so "M"
  // becomes "TQ==".
  if (i + 1 == bytes.size()) {
    uint32_t n = uint8_t(bytes[i]) << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    // Two bytes are left: 16 bits fill three characters, so "Ma" becomes "TWE=".
    uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

// Runs through the shell with its output discarded; 0 means success.
int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A key pair made by the real minisign tool, and signatures made with it.
class Signer {
 public:
  // -G makes the pair and -W leaves the secret key without a password, so the tool does not stop
  // to ask for one.
  Signer(const ScratchDir& dir, const std::string& name)
      : public_key_(dir / (name + ".pub")), secret_key_(dir / (name + ".key")) {
    int status = run("minisign -G -W -p '" + public_key_.string() + "' -s '" + secret_key_.string() + "'");
    EXPECT_EQ(status, 0) << "minisign -G failed (is the minisign package installed?)";
  }

  // The build setting's form: Base64 of the two-line public-key file.
  std::string key_setting() const { return base64(read_file(public_key_)); }

  // Signs the file as it is on disk and returns the signature text. The .minisig file is named
  // after the signed file alone, so signing it again, even with another Signer, overwrites the
  // last one; earlier returned texts stay usable.
  std::string sign(const std::filesystem::path& file, const std::string& trusted_comment,
                   bool legacy = false) const {
    std::filesystem::path signature = file.string() + ".minisig";
    int status =
        run("minisign -S " + std::string(legacy ? "-l " : "") + "-s '" + secret_key_.string() + "' -m '" +
            file.string() + "' -x '" + signature.string() + "' -t '" + trusted_comment + "'");
    EXPECT_EQ(status, 0) << "minisign -S failed";
    return read_file(signature);
  }

 private:
  std::filesystem::path public_key_;
  std::filesystem::path secret_key_;
};

constexpr Platform kLinuxX8664{OsFamily::kLinux, CpuArch::kX86_64};
// Product, version, system and architecture; the signature covers this line too, which ties it to
// one release on one platform.
const std::string kTrustedComment = "calmeria 0.2.0 linux x86_64";
// The announced version, the platform, then the version now running.
const ExpectedRelease kExpected{"0.2.0", kLinuxX8664, "0.1.0"};

class SignedUpdate : public ::testing::Test {
 protected:
  // Declared first because the signer and the paths below are initialised from it, and so removed
  // last.
  ScratchDir dir;
  Signer signer{dir, "release"};
  const std::string release_bytes = std::string("#!/bin/sh\necho new version\n") + std::string(4096, '\x7f');
  std::filesystem::path release = dir / "calmeria-0.2.0";
  std::filesystem::path installed = dir / "calmeria";
  std::string signature;

  void SetUp() override {
    write_file(release, release_bytes);
    // minisign reads the file from disk, so the release has to be written first.
    signature = signer.sign(release, kTrustedComment);
    write_file(installed, "old executable");
    ::chmod(installed.c_str(), 0755);
  }

  // Returns nullopt when the update was installed, otherwise the reason it was not.
  std::optional<std::string> install(const std::string& bytes, const std::string& signature_text,
                                     const ExpectedRelease& expected = kExpected) {
    return install_verified(installed, bytes, signature_text, signer.key_setting(), expected);
  }

  void expect_untouched() {
    EXPECT_EQ(read_file(installed), "old executable");
    // The directory also holds the keys, the release and its signature, so only the temporary name
    // pattern is looked for.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
          << "left behind: " << entry.path();
    }
  }
};

TEST(UpdateEndpoint, MacOsX8664BuildOfThisReleaseAsksForItsPath) {
  // The version comes from the build settings, so raising it means changing the expected address
  // too. macOS appears as darwin.
  std::string url =
      endpoint("https://updates.example.test", {OsFamily::kMacOs, CpuArch::kX86_64}, build::kAppVersion);
  EXPECT_EQ(url, "https://updates.example.test/v1/darwin/x86_64/0.1.0");
}

TEST(UpdateEndpoint, LinuxBuildUsesItsOwnNamesAndDropsATrailingSlash) {
  // The slash at the end of the base must not lead to a double slash in the path.
  EXPECT_EQ(endpoint("https://u.example.test/", {OsFamily::kLinux, CpuArch::kAarch64}, "1.2.3"),
            "https://u.example.test/v1/linux/aarch64/1.2.3");
#if defined(__linux__) && defined(__x86_64__)
  // Compiled only where the expected answer is known, on Linux x86-64.
  Platform here = platform::build_target();
  EXPECT_EQ(target_name(here.os), "linux");
  EXPECT_EQ(arch_name(here.arch), "x86_64");
#endif
}

TEST(UpdateAnswer, IsInterpretedByStatusAndVersion) {
  // In a raw string \n stays as two characters, so it is the JSON parser that turns it into the
  // signature's line breaks.
  const std::string record =
      R"({"version":"0.2.0","date":"2026-12-01T10:00:00Z","notes":"Corrections","url":"https://u.example.test/calmeria","signature":"untrusted comment: x\nA\ntrusted comment: y\nB\n"})";
  EXPECT_TRUE(std::holds_alternative<NoUpdate>(interpret_answer(204, "", "0.1.0")));

  CheckOutcome found = interpret_answer(200, record, "0.1.0");
  ASSERT_TRUE(std::holds_alternative<UpdateRecord>(found));
  EXPECT_EQ(std::get<UpdateRecord>(found).version, "0.2.0");
  EXPECT_EQ(std::get<UpdateRecord>(found).notes, "Corrections");
  EXPECT_EQ(std::get<UpdateRecord>(found).date, "2026-12-01T10:00:00Z");

  // The same record seen by the version it announces, or a later one, is no update.
  EXPECT_TRUE(std::holds_alternative<NoUpdate>(interpret_answer(200, record, "0.2.0")));
  // 10 is greater than 2, so 0.10.0 is the later version; compared as text it would come first.
  EXPECT_TRUE(std::holds_alternative<NoUpdate>(interpret_answer(200, record, "0.10.0")));

  struct Case {
    long status;
    std::string body;
  };
  // Each failure must give a message and not NoUpdate, so a broken service is not mistaken for an
  // up-to-date one. A plain http address and a missing signature count as failures even with
  // status 200.
  for (const Case& failure : {
           Case{404, ""},
           Case{500, "oops"},
           Case{200, "not json"},
           Case{200, R"(["0.2.0"])"},
           Case{200, R"({"version":"soon","url":"https://u.example.test/c","signature":"s"})"},
           Case{200, R"({"version":"0.2.0","url":"http://u.example.test/c","signature":"s"})"},
           Case{200, R"({"version":"0.2.0","url":"https://u.example.test/c"})"},
       }) {
    CheckOutcome outcome = interpret_answer(failure.status, failure.body, "0.1.0");
    ASSERT_TRUE(std::holds_alternative<std::string>(outcome)) << failure.status << " " << failure.body;
    EXPECT_FALSE(std::get<std::string>(outcome).empty());
  }
}

TEST(UpdateVersions, CompareNumericallyWithPrereleasesFirst) {
  // The result is 1, 0 or -1, as the first version is later, equal or earlier.
  EXPECT_EQ(compare_versions("1.10.0", "1.9.3"), 1);
  // A missing part counts as zero.
  EXPECT_EQ(compare_versions("0.1.0", "0.1"), 0);
  EXPECT_EQ(compare_versions("v2.0.0", "2.0.0"), 0);
  EXPECT_EQ(compare_versions("1.0.0-beta.1", "1.0.0"), -1);
  // Build metadata after the plus sign takes no part in the comparison.
  EXPECT_EQ(compare_versions("1.0.0+build.5", "1.0.0"), 0);
  // A malformed version has no order at all, so callers have to handle nullopt.
  EXPECT_EQ(compare_versions("1..0", "1.0"), std::nullopt);
  EXPECT_EQ(compare_versions("", "1.0"), std::nullopt);
}

TEST_F(SignedUpdate, GoodSignatureInstallsTheNewExecutable) {
  ASSERT_EQ(install(release_bytes, signature), std::nullopt);
  EXPECT_EQ(read_file(installed), release_bytes);
  struct stat info {};
  ASSERT_EQ(::stat(installed.c_str(), &info), 0);
  // The replacement must carry the executable's permissions, or it could not be started; the mask
  // drops the file type bits.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(SignedUpdate, LegacyNonPrehashedSignatureIsAlsoAccepted) {
  std::string legacy = signer.sign(release, kTrustedComment, /*legacy=*/true);
  ASSERT_EQ(install(release_bytes, legacy), std::nullopt);
  EXPECT_EQ(read_file(installed), release_bytes);
}

TEST_F(SignedUpdate, EveryBadSignatureIsRefusedAndNothingInstalled) {
  Signer other(dir, "other");
  std::string tampered_bytes = release_bytes;
  // Flips a single bit, turning the 'e' of echo into 'd' while the length stays the same.
  tampered_bytes[10] ^= 1;

  std::string tampered_comment = signature;
  size_t comment = tampered_comment.find(kTrustedComment);
  ASSERT_NE(comment, std::string::npos);
  // Only the text changes; the signature over the comment stays as it was and no longer fits.
  tampered_comment.replace(comment, kTrustedComment.size(), "calmeria 0.3.0 linux x86_64");

  std::string truncated = signature.substr(0, signature.size() / 2);
  std::string no_global = signature.substr(0, signature.find("trusted comment:"));

  std::string flipped_signature = signature;
  // The start of the second line, where the Base64 signature is.
  size_t line = flipped_signature.find('\n') + 1;
  // Swaps one Base64 letter for another, so the line still decodes. Character 60 begins byte 45,
  // past the ten bytes of algorithm and key number, so the signature proper is what changes.
  flipped_signature[line + 60] = flipped_signature[line + 60] == 'A' ? 'B' : 'A';

  struct Case {
    const char* name;
    std::string bytes;
    std::string signature;
    const char* reason;
  };
  for (const Case& c : {
           Case{"tampered file", tampered_bytes, signature, "does not match"},
           Case{"tampered trusted comment", release_bytes, tampered_comment, "trusted comment"},
           Case{"other key", release_bytes, other.sign(release, kTrustedComment), "another key"},
           Case{"missing signature", release_bytes, "", "missing"},
           Case{"truncated signature", release_bytes, truncated, ""},
           Case{"signature without its trusted comment", release_bytes, no_global, ""},
           Case{"altered signature bytes", release_bytes, flipped_signature, ""},
       }) {
    std::optional<std::string> error = install(c.bytes, c.signature);
    ASSERT_TRUE(error.has_value()) << c.name << " was accepted";
    EXPECT_NE(error->find("update refused"), std::string::npos) << c.name << ": " << *error;
    EXPECT_NE(error->find(c.reason), std::string::npos) << c.name << ": " << *error;
    // Checked after each case, so a later refusal cannot hide an earlier one that left something
    // behind.
    expect_untouched();
  }
}

// Every row signs the same bytes with the right key, so the signature itself is always good. What
// decides is whether the trusted comment equals the expected product, version and platform, and
// then whether that version is newer than the running one.
TEST_F(SignedUpdate, TheSignatureMustNameTheAnnouncedVersionAndThisPlatform) {
  struct Case {
    const char* name;
    std::string signed_for;  // the trusted comment the release was signed with
    ExpectedRelease expected;
    const char* reason;  // empty: installed
  };
  for (const Case& c : {
           Case{"as announced", kTrustedComment, kExpected, ""},
           Case{"an older build passed off as 0.2.0", "calmeria 0.0.9 linux x86_64", kExpected,
                "signature is for"},
           Case{"another platform's build", "calmeria 0.2.0 darwin x86_64", kExpected, "signature is for"},
           Case{"another architecture", "calmeria 0.2.0 linux aarch64", kExpected, "signature is for"},
           Case{"minisign's default comment", "timestamp:1 file:calmeria-0.2.0", kExpected,
                "signature is for"},
           Case{"more after the target", kTrustedComment + " extra", kExpected, "signature is for"},
           Case{"another product", "other 0.2.0 linux x86_64", kExpected, "signature is for"},
           // A downgrade or a re-install of the running version, even when signed as such.
           Case{"older than the running version",
                "calmeria 0.0.9 linux x86_64",
                {"0.0.9", kLinuxX8664, "0.1.0"},
                "not newer"},
           Case{"the running version",
                "calmeria 0.1.0 linux x86_64",
                {"0.1.0", kLinuxX8664, "0.1.0"},
                "not newer"},
           Case{"a pre-release of the running version",
                "calmeria 0.1.0-beta.1 linux x86_64",
                {"0.1.0-beta.1", kLinuxX8664, "0.1.0"},
                "not newer"},
       }) {
    // The first row installs the release, so the old content is put back before each case.
    write_file(installed, "old executable");
    // In the last three rows the signed comment agrees with the expected release, which leaves the
    // version comparison as the only ground for refusal.
    const std::string signed_release = signer.sign(release, c.signed_for);
    std::optional<std::string> error = install(release_bytes, signed_release, c.expected);
    if (std::string_view(c.reason).empty()) {
      EXPECT_EQ(error, std::nullopt) << c.name;
      EXPECT_EQ(read_file(installed), release_bytes) << c.name;
      continue;
    }
    ASSERT_TRUE(error.has_value()) << c.name << " was installed";
    EXPECT_NE(error->find(c.reason), std::string::npos) << c.name << ": " << *error;
    expect_untouched();
  }
}

TEST(UpdateCheck, AKeyLessBuildNeverAsksTheUpdateService) {
  // The executable's path does not exist; the check must not need it.
  UpdaterConfig config{"https://u.example.test", "", "0.1.0", kLinuxX8664, "/nonexistent/calmeria"};
  bool asked = false;
  CheckOutcome outcome = check(config, [&](const std::string&) -> FetchResult {
    asked = true;
    // This answer would mean NoUpdate, so an error result shows that the answer was not used.
    return HttpResponse{204, ""};
  });
  ASSERT_TRUE(std::holds_alternative<std::string>(outcome));
  EXPECT_NE(std::get<std::string>(outcome).find("no update key"), std::string::npos);
  EXPECT_FALSE(asked);
}

TEST_F(SignedUpdate, KeySettingMustBeConfiguredAndWellFormed) {
  // The last setting is valid Base64, but what it decodes to is not a public key file.
  for (const std::string& setting : {std::string(), std::string("not base64!"), base64("just some text\n")}) {
    std::optional<std::string> error =
        install_verified(installed, release_bytes, signature, setting, kExpected);
    ASSERT_TRUE(error.has_value()) << setting;
    expect_untouched();
  }
}

TEST_F(SignedUpdate, DownloadAndInstallFetchesTheRecordsAddressThenVerifies) {
  UpdaterConfig config{"https://u.example.test",
                       signer.key_setting(),
                       "0.1.0",
                       {OsFamily::kLinux, CpuArch::kX86_64},
                       installed};
  std::vector<std::string> asked;
  // Stands for the network: it knows two addresses, answers 404 to others and records each request
  // in order.
  Fetch serve = [&](const std::string& url) -> FetchResult {
    asked.push_back(url);
    if (url == "https://u.example.test/v1/linux/x86_64/0.1.0") {
      nlohmann::json answer = {
          {"version", "0.2.0"}, {"url", "https://u.example.test/calmeria-0.2.0"}, {"signature", signature}};
      return HttpResponse{200, answer.dump()};
    }
    if (url == "https://u.example.test/calmeria-0.2.0") return HttpResponse{200, release_bytes};
    return HttpResponse{404, ""};
  };

  CheckOutcome outcome = check(config, serve);
  ASSERT_TRUE(std::holds_alternative<UpdateRecord>(outcome));
  ASSERT_EQ(download_and_install(config, std::get<UpdateRecord>(outcome), serve), std::nullopt);
  EXPECT_EQ(read_file(installed), release_bytes);
  // Two requests in all: the check asks with the running version, then the download uses the
  // address in the record unchanged.
  EXPECT_EQ(asked, (std::vector<std::string>{"https://u.example.test/v1/linux/x86_64/0.1.0",
                                             "https://u.example.test/calmeria-0.2.0"}));
}

TEST_F(SignedUpdate, DownloadFailuresAreReportedAndNothingInstalled) {
  UpdaterConfig config{"https://u.example.test",
                       signer.key_setting(),
                       "0.1.0",
                       {OsFamily::kLinux, CpuArch::kX86_64},
                       installed};
  // Built by hand, so the download is tested without a check before it.
  UpdateRecord update{"0.2.0", "", "", "https://u.example.test/calmeria-0.2.0", signature};

  std::optional<std::string> error =
      download_and_install(config, update, [](const std::string&) -> FetchResult {
        // An HTTP answer with a bad status; the status has to appear in the message.
        return HttpResponse{500, ""};
      });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("500"), std::string::npos);

  error = download_and_install(
      config, update, [](const std::string&) -> FetchResult { return std::string("network error: x"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("network error"), std::string::npos);

  // A key-less build never downloads.
  config.public_key_setting.clear();
  bool fetched = false;
  error = download_and_install(config, update, [&](const std::string&) -> FetchResult {
    fetched = true;
    // These are the correctly signed bytes, so only the missing key can be the reason for the
    // refusal.
    return HttpResponse{200, release_bytes};
  });
  EXPECT_TRUE(error.has_value());
  EXPECT_FALSE(fetched);
  expect_untouched();
}

// Adds an UpdaterService over a small simulated update server. The fetch function reads the fields
// below at the time of each request, so a test can change the offer between two checks. It
// captures the fixture, so the service must not outlive the test.
class UpdaterServiceTest : public SignedUpdate {
 protected:
  std::string answered_signature;
  std::string offered_version = "0.2.0";  // empty: the service answers 204, no update
  int downloads = 0;

  UpdaterService service() {
    // Resets the offered signature, so a test that wants another one must set it after calling
    // service().
    answered_signature = signature;
    UpdaterConfig config{"https://u.example.test",
                         signer.key_setting(),
                         "0.1.0",
                         {OsFamily::kLinux, CpuArch::kX86_64},
                         installed};
    Fetch fetch = [this](const std::string& url) -> FetchResult {
      if (url == "https://u.example.test/v1/linux/x86_64/0.1.0") {
        if (offered_version.empty()) return HttpResponse{204, ""};
        nlohmann::json answer = {{"version", offered_version},
                                 {"url", "https://u.example.test/calmeria-" + offered_version},
                                 {"signature", answered_signature}};
        return HttpResponse{200, answer.dump()};
      }
      // Any address other than the check's counts as a download and gets the release bytes.
      ++downloads;
      return HttpResponse{200, release_bytes};
    };
    // Each task runs in the caller, so the callbacks have fired by the time an operation returns.
    // The two helpers below depend on that, as they read the result at once.
    return UpdaterService(config, fetch, [](std::function<void()> task) { task(); });
  }

  // Takes a pointer to the member function, so one helper drives download, install and
  // download_and_install.
  static std::optional<std::string> run(UpdaterService& updater,
                                        void (UpdaterService::*operation)(const std::string&,
                                                                          UpdaterService::Done),
                                        const std::string& version) {
    // Starting from an error means that a callback that never runs fails the tests expecting
    // success.
    std::optional<std::string> result = std::string("not called");
    (updater.*operation)(version, [&](std::optional<std::string> error) { result = std::move(error); });
    return result;
  }

  static CheckOutcome check(UpdaterService& updater) {
    // A string is the failure alternative, so a check that never answers is not taken for a found
    // update.
    CheckOutcome result = std::string("not called");
    updater.check([&](CheckOutcome outcome) { result = std::move(outcome); });
    return result;
  }
};

TEST_F(UpdaterServiceTest, InstallsOnlyTheUpdateItsLastCheckFound) {
  UpdaterService updater = service();
  EXPECT_TRUE(run(updater, &UpdaterService::download_and_install, "0.2.0").has_value()) << "before any check";
  // The refusal has to come before any fetch.
  EXPECT_EQ(downloads, 0);

  ASSERT_TRUE(std::holds_alternative<UpdateRecord>(check(updater)));
  // A check has found 0.2.0 by now; asking for a version other than that one is still refused.
  EXPECT_TRUE(run(updater, &UpdaterService::download_and_install, "9.9.9").has_value()) << "another version";
  expect_untouched();

  EXPECT_EQ(run(updater, &UpdaterService::download_and_install, "0.2.0"), std::nullopt);
  EXPECT_EQ(read_file(installed), release_bytes);
}

TEST_F(UpdaterServiceTest, DownloadVerifiesAndInstallPutsItInPlace) {
  UpdaterService updater = service();
  ASSERT_TRUE(std::holds_alternative<UpdateRecord>(check(updater)));
  EXPECT_TRUE(run(updater, &UpdaterService::install, "0.2.0").has_value()) << "nothing downloaded yet";
  EXPECT_EQ(run(updater, &UpdaterService::download, "0.2.0"), std::nullopt);
  // Downloading verifies the bytes but must neither touch the executable nor leave a temporary
  // file beside it.
  expect_untouched();
  EXPECT_EQ(run(updater, &UpdaterService::install, "0.2.0"), std::nullopt);
  EXPECT_EQ(read_file(installed), release_bytes);
}

TEST_F(UpdaterServiceTest, AnInstalledUpdateIsReportedAsPendingAndNeverFetchedAgain) {
  UpdaterService updater = service();
  ASSERT_TRUE(std::holds_alternative<UpdateRecord>(check(updater)));
  ASSERT_EQ(run(updater, &UpdaterService::download_and_install, "0.2.0"), std::nullopt);
  ASSERT_EQ(downloads, 1);

  // The next 4-hourly checks: the service still offers 0.2.0, then has nothing at all to offer.
  for (int i = 0; i < 2; ++i) {
    // The first pass is offered 0.2.0 again and the second gets 204. Both must return the
    // installed update marked as pending. The configured running version stays 0.1.0 throughout,
    // so the service has to remember the installation itself.
    CheckOutcome later = check(updater);
    ASSERT_TRUE(std::holds_alternative<UpdateRecord>(later)) << i;
    EXPECT_EQ(std::get<UpdateRecord>(later).version, "0.2.0");
    EXPECT_TRUE(std::get<UpdateRecord>(later).pending);
    // The three operations report success for the pending version without doing the work again, as
    // the download count after the loop confirms.
    EXPECT_EQ(run(updater, &UpdaterService::download_and_install, "0.2.0"), std::nullopt);
    EXPECT_EQ(run(updater, &UpdaterService::download, "0.2.0"), std::nullopt);
    EXPECT_EQ(run(updater, &UpdaterService::install, "0.2.0"), std::nullopt);
    offered_version = "";  // 204 from now on
  }
  EXPECT_EQ(downloads, 1) << "the installed update was downloaded again";
  EXPECT_EQ(read_file(installed), release_bytes);

  // A newer release than the installed one is a real update again.
  offered_version = "0.3.0";
  // The same bytes signed for 0.3.0: with the old comment the signature would name the wrong
  // version and be refused.
  answered_signature = signer.sign(release, "calmeria 0.3.0 linux x86_64");
  CheckOutcome newer = check(updater);
  ASSERT_TRUE(std::holds_alternative<UpdateRecord>(newer));
  EXPECT_EQ(std::get<UpdateRecord>(newer).version, "0.3.0");
  EXPECT_FALSE(std::get<UpdateRecord>(newer).pending);
  EXPECT_EQ(run(updater, &UpdaterService::download_and_install, "0.3.0"), std::nullopt);
  // One more than before, so the newer release really was fetched.
  EXPECT_EQ(downloads, 2);
}

TEST_F(UpdaterServiceTest, ABadlySignedUpdateIsRefusedAtDownload) {
  UpdaterService updater = service();
  Signer other(dir, "other");
  // The right file and the right comment, signed with a different key, so the key is the only
  // thing wrong.
  std::string foreign = other.sign(release, kTrustedComment);
  answered_signature = foreign;
  // The check still finds the update: the signature is verified only once the bytes have been
  // downloaded.
  ASSERT_TRUE(std::holds_alternative<UpdateRecord>(check(updater)));
  std::optional<std::string> error = run(updater, &UpdaterService::download, "0.2.0");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("another key"), std::string::npos) << *error;
  // The refused download must not be kept as something install could use.
  EXPECT_TRUE(run(updater, &UpdaterService::install, "0.2.0").has_value());
  EXPECT_TRUE(run(updater, &UpdaterService::download_and_install, "0.2.0").has_value());
  expect_untouched();
}

}  // namespace
}  // namespace calmeria::core::updates
