/*
 * Turns a page's JSON log call into a checked record holding a host log level and a one-line
 * message, or into a text saying why it was refused. The level is mapped first, then the message
 * is cut to a size limit and its control characters are blanked.
 */
#include "core/page_log.h"

namespace calmeria::core {
namespace {

constexpr size_t kMaxMessageBytes = 4096;

std::optional<LogLevel> level_from(const nlohmann::json& level) {
  // A number outside 1 to 5, or one with a fraction such as 3.0, gives no level and so refuses the
  // record.
  if (level.is_number_integer()) {
    switch (level.get<int>()) {
      case 1:
      case 2:
      case 3:
        return LogLevel::kInfo;
      case 4:
        return LogLevel::kWarning;
      case 5:
        return LogLevel::kError;
      default:
        return std::nullopt;
    }
  }
  if (!level.is_string()) return std::nullopt;
  const std::string name = level.get<std::string>();
  if (name == "trace" || name == "debug" || name == "info") return LogLevel::kInfo;
  if (name == "warn" || name == "warning") return LogLevel::kWarning;
  if (name == "error") return LogLevel::kError;
  return std::nullopt;
}

}  // namespace

std::variant<PageLogRecord, std::string> page_log_record(const nlohmann::json& args) {
  if (!args.is_object()) return std::string("a log record needs a level and a message");
  auto message = args.find("message");
  if (message == args.end() || !message->is_string()) return std::string("a log record needs a text message");
  // A missing level means info, whereas a level that is present but null is refused as unknown.
  std::optional<LogLevel> level = level_from(args.value("level", nlohmann::json("info")));
  if (!level) return std::string("unknown log level");

  PageLogRecord record{*level, message->get<std::string>()};
  // A 5,000-byte message keeps 4,096 bytes and gains the ellipsis.
  if (record.message.size() > kMaxMessageBytes) {
    record.message.resize(kMaxMessageBytes);
    record.message += "…";
  }
  for (char& c : record.message) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would be blanked, destroying accented letters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return record;
}

}  // namespace calmeria::core
