#pragma once

// How the composed catalogue writes to the host's log without knowing it.

#include <functional>
#include <string>

namespace calmeria::composed {

enum class Severity { kInfo, kWarning };
using LogLine = std::function<void(Severity, const std::string& line)>;

}  // namespace calmeria::composed
