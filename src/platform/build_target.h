#pragma once

// The operating system and processor this executable was built for, and their names in the update service's
// addresses and in the page's `os.arch`.

#include <string_view>

namespace calmeria::platform {

enum class OsFamily { kLinux, kMacOs, kWindows };
enum class CpuArch { kX86_64, kAarch64, kI686, kArmv7 };

struct BuildTarget {
  OsFamily os;
  CpuArch arch;
};

// The target of this build, decided by the compiler.
BuildTarget build_target();

// "linux", "darwin", "windows".
std::string_view target_name(OsFamily os);
// "x86_64", "aarch64", "i686", "armv7".
std::string_view arch_name(CpuArch arch);

}  // namespace calmeria::platform
