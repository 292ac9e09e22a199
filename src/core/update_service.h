#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/build_target.h"

// The update service's contract: where to ask, and what its answers mean.
//
// Request:  GET {origin}/v1/{target}/{arch}/{current_version}
// Answers:  204 No Content                   no update;
//           200 with a JSON object            an update record (see UpdateRecord);
//           404                               no release for this platform (a failure);
//           anything else                     a failure.
// A record whose version is not newer than the running one counts as no update.
namespace calmeria::core::updates {

// The platform an update is for (platform::build_target() gives the running build's).
using Platform = platform::BuildTarget;
using platform::arch_name;
using platform::CpuArch;
using platform::OsFamily;
using platform::target_name;

// The request address: the origin (any trailing slash dropped) and /v1/{target}/{arch}/{version}.
std::string endpoint(std::string_view origin, Platform platform, std::string_view current_version);

struct UpdateRecord {
  std::string version;    // "0.2.0"
  std::string date;       // RFC 3339, may be empty
  std::string notes;      // may be empty
  std::string url;        // HTTPS address of the new executable
  std::string signature;  // text of the minisign signature file of that executable
  // Already installed by this process (it runs from the next start): reported, never fetched again.
  bool pending = false;
};

// The trusted comment an update's signature must carry: the product, the version and the platform the
// file is for, separated by single spaces, for example "calmeria 0.2.0 linux x86_64". The global signature
// covers it, so a validly signed file cannot be passed off as another version or another platform's build.
std::string expected_trusted_comment(std::string_view version, Platform platform);

struct NoUpdate {};

// The outcome of a check: no update, an update, or a failure message.
using CheckOutcome = std::variant<NoUpdate, UpdateRecord, std::string>;

CheckOutcome interpret_answer(long http_status, std::string_view body, std::string_view current_version);

// Compares dotted numeric versions ("1.10.0" > "1.9.3"); a pre-release suffix ("-beta.1") sorts before
// the release. Returns nothing when either side is not a version.
std::optional<int> compare_versions(std::string_view a, std::string_view b);

}  // namespace calmeria::core::updates
