#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "core/log.h"

// Log records written by the page through the logging service.
namespace calmeria::core {

// Page records carry this target, so they never pass for the host's own (`app_lib`).
inline constexpr std::string_view kPageLogTarget = "webview";

struct PageLogRecord {
  LogLevel level = LogLevel::kInfo;
  std::string message;
};

// From the call's arguments {level, message}: the level is a name ("trace", "debug", "info", "warn",
// "error") or a number from 1 (trace) to 5 (error); trace and debug are written at info level. Line breaks
// and other control characters in the message become spaces, so one record is one line of the log.
std::variant<PageLogRecord, std::string> page_log_record(const nlohmann::json& args);

}  // namespace calmeria::core
