/*
 * Checks that an HTTPS fetch fails in the right way, with a loopback socket standing in for the
 * server. One test hands over addresses with other schemes and then asks the socket whether anyone
 * connected; the other uses a proper HTTPS address whose peer never answers the TLS handshake.
 * Both expect the string alternative of the result, which carries the error text.
 */
#include "platform/https_fetch.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace calmeria::platform {
namespace {

// A loopback listener on a free port that only records whether anyone connected.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back the one it chose, so
    // parallel test runs don't collide.
    address.sin_port = 0;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd_); }

  int port() const { return port_; }

  // A connection waiting in the backlog makes a listening socket readable, so a poll with a zero
  // timeout sees it without calling accept or blocking.
  bool was_contacted() const {
    pollfd waiting{fd_, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(HttpsFetch, RefusesEveryOtherSchemeWithoutConnecting) {
  Listener server;
  const std::string local = "127.0.0.1:" + std::to_string(server.port());
  for (const std::string& url : {"http://" + local + "/v1/linux/x86_64/0.1.0", "HTTP://" + local + "/",
                                 "ftp://" + local + "/", std::string("file:///etc/hostname"),
                                 "gopher://" + local + "/", "//" + local + "/", std::string("https://")}) {
    FetchResult result = https_get(url);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << url;
    EXPECT_NE(std::get<std::string>(result).find("HTTPS"), std::string::npos) << url;
  }
  EXPECT_FALSE(server.was_contacted());
}

TEST(HttpsFetch, AnHttpsAddressWithoutAWorkingTlsPeerFails) {
  Listener server;  // accepts the connection but never speaks TLS
  FetchLimits limits;
  // The peer stays silent, so these limits are what end the handshake and keep the test short.
  limits.connect_timeout_secs = 2;
  limits.total_timeout_secs = 2;
  FetchResult result = https_get("https://127.0.0.1:" + std::to_string(server.port()) + "/", limits);
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_NE(std::get<std::string>(result).find("network error"), std::string::npos);
}

}  // namespace
}  // namespace calmeria::platform
