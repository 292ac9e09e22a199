#include "build_config.h"

#include <cstdio>

int main() {
  std::printf("%s %s\n", calmeria::build::kProductName, calmeria::build::kAppVersion);
  return 0;
}
