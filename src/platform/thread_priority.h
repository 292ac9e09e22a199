#pragma once

// Background work that must never take the processor from anything else.

#include <optional>
#include <string>

namespace calmeria::platform {

// Puts the calling thread in the idle scheduling class (it runs only when a processor has nothing else to
// do) at the lowest nice value. Returns what could not be done, or nothing.
std::optional<std::string> make_current_thread_idle();

// Names the calling thread (at most 15 characters), as `ps -L`, `top -H` and /proc/<pid>/task/<tid>/comm
// show it: how the benchmarks tell the composer's processor time from the player's.
void name_current_thread(const char* name);

}  // namespace calmeria::platform
