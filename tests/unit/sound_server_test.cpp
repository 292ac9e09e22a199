// Whether the sound server answers, against real sockets in a scratch directory: one listening, one left
// behind by a server that is gone.

#include "platform/sound_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "scratch_dir.h"

namespace calmeria::platform {
namespace {

using testing::ScratchDir;

// A socket bound at `path`; listening until closed (a closed one leaves its file behind, as a crashed
// server's does).
class UnixSocket {
 public:
  explicit UnixSocket(const std::filesystem::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    std::filesystem::create_directories(path.parent_path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
             ::listen(fd_, 4) == 0;
  }
  ~UnixSocket() { close(); }
  UnixSocket(const UnixSocket&) = delete;
  UnixSocket& operator=(const UnixSocket&) = delete;
  bool bound() const { return bound_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool bound_ = false;
};

TEST(SoundServer, AnswersWhenOneOfItsLocalSocketsAccepts) {
  ScratchDir dir;
  const std::string listening = (dir / "listening").string();
  const std::string gone = (dir / "gone").string();
  UnixSocket server(listening);
  UnixSocket crashed(gone);
  ASSERT_TRUE(server.bound() && crashed.bound());
  crashed.close();

  struct Case {
    std::optional<std::string> pulse_server;
    bool answers;
  };
  const Case cases[] = {
      {"unix:" + listening, true},
      {listening, true},
      {"{0123456789abcdef}unix:" + listening, true},
      {"unix:" + gone + " unix:" + listening, true},
      {"unix:" + gone, false},
      {"unix:" + (dir / "never").string(), false},
      {"  unix:" + gone + "  ", false},
      // A network address cannot be checked without the network: it counts as answering.
      {"tcp:192.0.2.7:4713", true},
      {"unix:" + gone + " soundbox.local", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sound_server_answers(c.pulse_server, std::nullopt), c.answers) << *c.pulse_server;
  }
}

TEST(SoundServer, WithoutAnAddressItIsTheSessionsOwnSocket) {
  ScratchDir dir;
  const std::string runtime = dir.path().string();
  EXPECT_FALSE(sound_server_answers(std::nullopt, runtime)) << "no server in the runtime directory";
  UnixSocket server(dir / "pulse" / "native");
  ASSERT_TRUE(server.bound());
  EXPECT_TRUE(sound_server_answers(std::nullopt, runtime));
  EXPECT_TRUE(sound_server_answers("", runtime)) << "an empty address is no address";
  server.close();
  EXPECT_FALSE(sound_server_answers(std::nullopt, runtime)) << "the server is gone";
  // Nothing says where a server would be: nothing to wait for.
  EXPECT_TRUE(sound_server_answers(std::nullopt, std::nullopt));
}

}  // namespace
}  // namespace calmeria::platform
