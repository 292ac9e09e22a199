/*
 * Performs one blocking HTTPS download into memory with libcurl. The address is checked before the
 * library is loaded, then a fresh handle is configured and run, while a write callback collects
 * the body under a size limit. A failure at any stage comes back as a message in place of the
 * response.
 */
#include "platform/https_fetch.h"

#include <cctype>
#include <memory>

#include "build_config.h"
#include "platform/curl_library.h"

namespace calmeria::platform {
namespace {

bool has_https_scheme(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  }
  return true;
}

struct Sink {
  std::string body;
  size_t max_bytes;
  bool too_large = false;
};

size_t append(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t bytes = size * count;
  // With a limit of 100 and 90 bytes held, a block of 20 is refused whole, since 110 exceeds 100.
  if (sink->body.size() + bytes > sink->max_bytes) {
    sink->too_large = true;
    return 0;  // makes libcurl stop with a write error
  }
  sink->body.append(data, bytes);
  return bytes;
}

}  // namespace

FetchResult https_get(std::string_view url, const FetchLimits& limits) {
  if (!has_https_scheme(url)) return std::string("only HTTPS addresses are allowed: ") + std::string(url);

  const CurlLoad& load = load_curl();
  if (load.library == nullptr) return "the network library could not start: " + load.error;
  const CurlLibrary& lib = *load.library;

  // Frees the handle on every return path below.
  std::unique_ptr<CURL, decltype(lib.easy_cleanup)> curl(lib.easy_init(), lib.easy_cleanup);
  if (!curl) return std::string("the network library could not start");

  // A string_view need not end in a null character, which libcurl requires.
  const std::string address(url);
  const std::string agent = std::string(calmeria::build::kProductName) + "/" + calmeria::build::kAppVersion;
  Sink sink{{}, limits.max_bytes};
  char error[CURL_ERROR_SIZE] = {};
  CURL* handle = curl.get();
  lib.easy_setopt(handle, CURLOPT_URL, address.c_str());
  // The scheme check above is the policy; libcurl enforces it again, on every redirect too.
  lib.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  lib.easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  lib.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  lib.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // Stops libcurl from using signals for timeouts, which is unsafe when several threads run.
  lib.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limits.connect_timeout_secs);
  lib.easy_setopt(handle, CURLOPT_TIMEOUT, limits.total_timeout_secs);
  // Stops early when the server announces its size; the callback covers responses that announce
  // none.
  lib.easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  lib.easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
  lib.easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  lib.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &append);
  lib.easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

  CURLcode code = lib.easy_perform(handle);
  // Tested before the general failure, because a stop by the callback would otherwise be reported
  // as a write error.
  if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) return std::string("the download is too large");
  if (code != CURLE_OK) {
    std::string message = error[0] != '\0' ? error : lib.easy_strerror(code);
    return "network error: " + message;
  }
  HttpResponse response;
  // An HTTP error such as 404 still counts as a response, so the caller must check the status.
  lib.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(sink.body);
  return response;
}

}  // namespace calmeria::platform
