/*
 * Keeps the system's autostart registration in step with the stored preference. The first run
 * registers the program by default unless it is in a crash loop. Then, on that run and later ones,
 * a crash loop removes the registration and stores the preference as off; otherwise a lost
 * registration is put back. The preference links the two branches: what the crash branch writes,
 * the repair branch obeys on a later call.
 */
#include "core/autostart_policy.h"

#include "core/host_log_messages.h"

namespace calmeria::core {

AutostartPreference read_autostart_preference(const SettingsStore& store) {
  const auto value = store.get(std::string(kAutostartEnabledKey));
  // A value that is not a boolean counts as unset, which the repair step treats like a yes.
  if (!value || !value->is_boolean()) return AutostartPreference::kUnset;
  return value->get<bool>() ? AutostartPreference::kOn : AutostartPreference::kOff;
}

namespace {

void apply_first_run_default(SettingsStore& store, platform::AutostartRegistration& registration,
                             bool crash_loop, Logger& logger, const RaiseHostEvent& raise) {
  if (!registration.is_enabled() && !crash_loop) {
    (void)registration.enable();
    logger.info(kAutostartEnabledByDefaultMessage);
  }
  // Set even when nothing was enabled, so the default is applied once. The preference itself stays
  // unwritten here.
  store.set(std::string(kFirstRunDoneKey), true);
  (void)store.save();
  raise(kAutostartFirstEnableToastEvent);
}

void switch_off_after_crash_loop(SettingsStore& store, platform::AutostartRegistration& registration,
                                 Logger& logger, const RaiseHostEvent& raise) {
  logger.error(kCrashLoopDisablingAutostartMessage);
  (void)registration.disable();
  // Without this stored false, a later call outside a crash loop could read unset or on and
  // register the program again.
  store.set(std::string(kAutostartEnabledKey), false);
  (void)store.save();
  raise(kCrashLoopDetectedEvent);
}

// The system may lose the registration (a cleaned autostart folder, a migrated account): put it back unless
// the user said no.
void repair_lost_registration(const SettingsStore& store, platform::AutostartRegistration& registration,
                              Logger& logger) {
  const AutostartPreference preference = read_autostart_preference(store);
  if (!registration.is_enabled() && preference != AutostartPreference::kOff) {
    logger.warning(kAutostartRepairMessage);
    (void)registration.enable();
  }
}

}  // namespace

void apply_autostart_policy(SettingsStore& store, platform::AutostartRegistration& registration,
                            bool crash_loop, Logger& logger, const RaiseHostEvent& raise) {
  if (!store.has(std::string(kFirstRunDoneKey))) {
    apply_first_run_default(store, registration, crash_loop, logger, raise);
  }
  if (crash_loop) {
    switch_off_after_crash_loop(store, registration, logger, raise);
  } else {
    repair_lost_registration(store, registration, logger);
  }
}

}  // namespace calmeria::core
