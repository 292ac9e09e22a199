#pragma once

// The start-at-login policy, applied at every launch: register by default on the first launch, switch off
// after a crash loop, otherwise repair a registration the system lost unless the user switched it off.

#include <string_view>

#include "core/host_vocabulary.h"
#include "core/log.h"
#include "core/settings_store.h"
#include "platform/autostart_registration.h"

namespace calmeria::core {

// Host settings keys.
inline constexpr std::string_view kFirstRunDoneKey = "first_run_done";
inline constexpr std::string_view kAutostartEnabledKey = "autostart_enabled";

// The user's preference: unset unless `autostart_enabled` holds a JSON boolean.
enum class AutostartPreference { kUnset, kOn, kOff };
AutostartPreference read_autostart_preference(const SettingsStore& store);

// Registration failures are swallowed; failed saves are ignored (the value stays in the open store). The
// events for the page (the first-enable notice, the crash loop) go to `raise`.
void apply_autostart_policy(SettingsStore& store, platform::AutostartRegistration& registration,
                            bool crash_loop, Logger& logger, const RaiseHostEvent& raise);

}  // namespace calmeria::core
