#pragma once

// Whether the sound server the web view's audio goes to (PulseAudio, or PipeWire speaking its protocol) is
// there to answer. Only a local socket can be checked without touching the network: a server named by a
// network address counts as answering.
#include <optional>
#include <string_view>

namespace calmeria::platform {

// With the values of PULSE_SERVER and XDG_RUNTIME_DIR (nothing when unset): true when one of the server's
// local sockets accepts a connection, or when where the server lives cannot be checked locally.
bool sound_server_answers(std::optional<std::string_view> pulse_server,
                          std::optional<std::string_view> runtime_dir);

// The same, for this process's environment.
bool sound_server_answers();

}  // namespace calmeria::platform
