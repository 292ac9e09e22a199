/*
 * Keeps at most one ping outstanding, driven by repeated look() calls: an answer clears it, and
 * one unanswered for kHangsAfter ends the watch.
 */
#include "shell/responsiveness_watch.h"

namespace calmeria::shell {

ResponsivenessWatch::Verdict ResponsivenessWatch::look(Clock::time_point now) {
  if (!watching_) return Verdict::kWait;
  if (!ping_sent_) {
    ++ping_;
    ping_sent_ = now;
    return Verdict::kPing;
  }
  if (now - *ping_sent_ < kHangsAfter) return Verdict::kWait;
  stop();
  return Verdict::kHangs;
}

void ResponsivenessWatch::answered(std::uint64_t ping) {
  // ping_ keeps counting across start(), so a late answer from an earlier page cannot clear a
  // newer ping.
  if (ping == ping_) ping_sent_.reset();
}

void ResponsivenessWatch::start() {
  watching_ = true;
  ping_sent_.reset();
}

void ResponsivenessWatch::stop() {
  watching_ = false;
  ping_sent_.reset();
}

}  // namespace calmeria::shell
