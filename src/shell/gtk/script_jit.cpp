#include "shell/gtk/script_jit.h"

#include <array>

namespace calmeria::shell::gtk {
namespace {

// JavaScriptCore reads its options from JSC_<option> variables when it starts in a process.
constexpr std::array kSettings{EnvironmentSetting{"JSC_useJIT", "0"}};

}  // namespace

void run_page_scripts_without_jit() { set_own_environment(kSettings); }

}  // namespace calmeria::shell::gtk
