#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace calmeria::platform {

struct HttpResponse {
  long status = 0;
  std::string body;
};

// The response, or why there is none.
using FetchResult = std::variant<HttpResponse, std::string>;

struct FetchLimits {
  size_t max_bytes = size_t{256} * 1024 * 1024;
  long connect_timeout_secs = 20;
  long total_timeout_secs = 600;
};

// GET over HTTPS with certificate checks; redirects are followed, to HTTPS addresses only. Any other
// scheme (http:, file:, ftp:, ...) is refused before a connection is made. Blocking: call it off the
// main thread.
FetchResult https_get(std::string_view url, const FetchLimits& limits = {});

}  // namespace calmeria::platform
