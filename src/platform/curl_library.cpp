#include "platform/curl_library.h"

#include <dlfcn.h>

namespace calmeria::platform {
namespace {

// The soname libcurl has kept since 2006; the package declares the dependency, since the linker no longer
// does.
constexpr const char* kCurlSoname = "libcurl.so.4";

template <typename Function>
bool resolve(void* handle, const char* name, Function& slot, std::string& error) {
  slot = reinterpret_cast<Function>(dlsym(handle, name));
  if (slot == nullptr) error = std::string(kCurlSoname) + " lacks " + name;
  return slot != nullptr;
}

CurlLoad open_curl() {
  CurlLoad load;
  // Never closed: the library's global state lives as long as the process.
  void* handle = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    load.error = reason != nullptr ? reason : std::string("cannot open ") + kCurlSoname;
    return load;
  }
  static CurlLibrary library;
  if (!resolve(handle, "curl_global_init", library.global_init, load.error) ||
      !resolve(handle, "curl_easy_init", library.easy_init, load.error) ||
      !resolve(handle, "curl_easy_setopt", library.easy_setopt, load.error) ||
      !resolve(handle, "curl_easy_perform", library.easy_perform, load.error) ||
      !resolve(handle, "curl_easy_getinfo", library.easy_getinfo, load.error) ||
      !resolve(handle, "curl_easy_strerror", library.easy_strerror, load.error) ||
      !resolve(handle, "curl_easy_cleanup", library.easy_cleanup, load.error)) {
    return load;
  }
  if (const CURLcode code = library.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    load.error = std::string("libcurl did not initialise: ") + library.easy_strerror(code);
    return load;
  }
  load.library = &library;
  return load;
}

}  // namespace

const CurlLoad& load_curl() {
  static const CurlLoad load = open_curl();  // initialised once, safely across threads
  return load;
}

}  // namespace calmeria::platform
