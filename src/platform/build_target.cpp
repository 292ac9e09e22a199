/*
 * Reports the operating system and processor chosen by the preprocessor, and turns each into a
 * name. The answer describes the build, not the machine: an x86_64 build run under emulation still
 * says x86_64.
 */
#include "platform/build_target.h"

namespace calmeria::platform {

BuildTarget build_target() {
#if defined(__APPLE__)
  constexpr OsFamily os = OsFamily::kMacOs;
#elif defined(_WIN32)
  constexpr OsFamily os = OsFamily::kWindows;
#else
  constexpr OsFamily os = OsFamily::kLinux;
#endif
#if defined(__x86_64__) || defined(_M_X64)
  constexpr CpuArch arch = CpuArch::kX86_64;
#elif defined(__aarch64__) || defined(_M_ARM64)
  constexpr CpuArch arch = CpuArch::kAarch64;
#elif defined(__i386__) || defined(_M_IX86)
  constexpr CpuArch arch = CpuArch::kI686;
#else
  // The fallback for every processor not matched above.
  constexpr CpuArch arch = CpuArch::kArmv7;
#endif
  return {os, arch};
}

std::string_view target_name(OsFamily os) {
  switch (os) {
    case OsFamily::kLinux:
      return "linux";
    case OsFamily::kMacOs:
      return "darwin";
    case OsFamily::kWindows:
      return "windows";
  }
  // Reached only by a value outside the enumeration. With no default case, compilers can warn when
  // a new enumerator is left out.
  return "unknown";
}

std::string_view arch_name(CpuArch arch) {
  switch (arch) {
    case CpuArch::kX86_64:
      return "x86_64";
    case CpuArch::kAarch64:
      return "aarch64";
    case CpuArch::kI686:
      return "i686";
    case CpuArch::kArmv7:
      return "armv7";
  }
  return "unknown";
}

}  // namespace calmeria::platform
