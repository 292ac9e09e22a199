#pragma once

#include <curl/curl.h>

#include <string>

// libcurl, opened the first time something is fetched rather than linked into the program: only the updater
// uses it, and most starts fetch nothing, while linking it (with its TLS, SSH, LDAP and RTMP libraries) cost
// every start about 18 ms and 2 MiB.
namespace calmeria::platform {

// The functions of libcurl the program calls.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_cleanup) easy_cleanup;
};

struct CurlLoad {
  const CurlLibrary* library = nullptr;  // null when libcurl cannot be opened
  std::string error;                     // why, when it cannot
};

// Opens libcurl and initialises it, once per process; later calls answer at once with the same outcome.
// Thread-safe.
const CurlLoad& load_curl();

}  // namespace calmeria::platform
