/*
 * Lowers the calling thread's claim on the processor in two independent steps, and labels threads
 * for process tools. A failure of the first step does not stop the second.
 */
#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace calmeria::platform {

std::optional<std::string> make_current_thread_idle() {
  std::string failures;
  sched_param param{};
  param.sched_priority = 0;
  // SCHED_IDLE accepts only priority 0. The pthread call returns its error code, while setpriority
  // below reports through errno.
  if (int error = ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param); error != 0) {
    failures += std::string("SCHED_IDLE: ") + std::strerror(error);
  }
  // On Linux the nice value belongs to the thread named by its own id.
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  if (::setpriority(PRIO_PROCESS, tid, 19) != 0) {
    if (!failures.empty()) failures += "; ";
    failures += std::string("nice 19: ") + std::strerror(errno);
  }
  if (failures.empty()) return std::nullopt;
  return failures;
}

void name_current_thread(const char* name) { ::pthread_setname_np(::pthread_self(), name); }

}  // namespace calmeria::platform
