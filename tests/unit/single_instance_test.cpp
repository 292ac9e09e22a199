/*
 * Checks that one instance at a time holds a directory's lock and that a later start can ask it,
 * over a Unix socket, to show itself. claim_single_instance gives the first caller a lock with a
 * listening socket, and ask_running_instance_to_show succeeds only while something serves that
 * socket. Server does the serving on a thread and counts the requests. The remaining tests cover
 * release, crashes, late starts, odd requests and unusable directories.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "scratch_dir.h"

namespace calmeria::platform {
namespace {

using calmeria::testing::ScratchDir;
using calmeria::testing::write_file;
using namespace std::chrono_literals;

// Serves the lock's socket on a thread, as the main loop would, until stopped.
class Server {
 public:
  // The thread is the last member, so the flag and the counter are initialised before run() starts
  // reading them. The lock is held by reference and must outlive the server.
  explicit Server(InstanceLock& lock) : lock_(lock), thread_([this] { run(); }) {}
  ~Server() {
    stop_ = true;
    thread_.join();
  }
  int shows() const { return shows_; }

 private:
  void run() {
    while (!stop_) {
      pollfd waiting{lock_.listen_fd(), POLLIN, 0};
      // The 20 ms limit lets the loop notice the stop flag when nobody connects.
      if (::poll(&waiting, 1, 20) > 0) lock_.serve_pending([this] { ++shows_; });
    }
  }
  InstanceLock& lock_;
  std::atomic<bool> stop_{false};
  std::atomic<int> shows_{0};
  std::thread thread_;
};

TEST(SingleInstance, SecondClaimHandsOverAndTheFirstIsAskedToShow) {
  ScratchDir dir;
  // The run directory does not exist yet; claiming has to create it.
  InstanceClaim first = claim_single_instance(dir / "run");
  ASSERT_EQ(first.outcome, InstanceClaim::Outcome::kFirst) << first.error;
  ASSERT_TRUE(first.lock.has_value());
  ASSERT_GE(first.lock->listen_fd(), 0);

  // Both claims come from the same process, so a lock owned per process, as POSIX record locks
  // are, would wrongly let the second one in.
  InstanceClaim second = claim_single_instance(dir / "run");
  EXPECT_EQ(second.outcome, InstanceClaim::Outcome::kAlreadyRunning);
  EXPECT_FALSE(second.lock.has_value());

  Server server(*first.lock);
  EXPECT_TRUE(ask_running_instance_to_show(dir / "run", 2000ms));
  EXPECT_TRUE(ask_running_instance_to_show(dir / "run", 2000ms));
  // Read while the server is still running, so the callback must have run before the asking side
  // gets its answer.
  EXPECT_EQ(server.shows(), 2);
}

TEST(SingleInstance, ReleasingTheLockLetsTheNextStartBeFirst) {
  ScratchDir dir;
  {
    InstanceClaim first = claim_single_instance(dir.path());
    ASSERT_EQ(first.outcome, InstanceClaim::Outcome::kFirst);
  }
  // Releasing removes the socket file, not just the lock.
  EXPECT_FALSE(std::filesystem::exists(dir / "instance.sock"));
  EXPECT_EQ(claim_single_instance(dir.path()).outcome, InstanceClaim::Outcome::kFirst);
}

TEST(SingleInstance, LockAndSocketLeftByACrashDoNotBlockTheNextStart) {
  ScratchDir dir;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceClaim claim = claim_single_instance(dir.path());
    // Dies without any clean-up, as a crash would.
    ::_exit(claim.outcome == InstanceClaim::Outcome::kFirst ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit status 0 proves that the child did hold the claim when it died.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(std::filesystem::exists(dir / "instance.sock"));
  ASSERT_TRUE(std::filesystem::exists(dir / "instance.lock"));

  // Nobody answers on the stale socket.
  EXPECT_FALSE(ask_running_instance_to_show(dir.path(), 200ms));

  // The files are still there, but the child's hold on the lock ended with its process.
  InstanceClaim next = claim_single_instance(dir.path());
  ASSERT_EQ(next.outcome, InstanceClaim::Outcome::kFirst) << next.error;
  Server server(*next.lock);
  EXPECT_TRUE(ask_running_instance_to_show(dir.path(), 2000ms));
  EXPECT_EQ(server.shows(), 1);
}

TEST(SingleInstance, AStrayFileWhereTheSocketBelongsIsReplaced) {
  ScratchDir dir;
  // An ordinary file at this path would make binding the socket fail, so the claim has to remove
  // it first.
  write_file(dir / "instance.sock", "junk");
  InstanceClaim claim = claim_single_instance(dir.path());
  ASSERT_EQ(claim.outcome, InstanceClaim::Outcome::kFirst) << claim.error;
  Server server(*claim.lock);
  EXPECT_TRUE(ask_running_instance_to_show(dir.path(), 2000ms));
  EXPECT_EQ(server.shows(), 1);
}

TEST(SingleInstance, WaitsForAnInstanceThatIsStillStarting) {
  ScratchDir dir;
  // Kept outside the thread because the claim is local to it; moving the lock out keeps the socket
  // open.
  std::optional<InstanceLock> lock;
  std::atomic<bool> ready{false};
  std::thread late([&] {
    std::this_thread::sleep_for(300ms);
    InstanceClaim claim = claim_single_instance(dir.path());
    lock = std::move(claim.lock);
    // Set after the lock is stored: the serving thread touches the lock only once it has seen this
    // flag.
    ready = true;
  });
  std::atomic<int> shows{0};
  std::thread serving([&] {
    while (!ready) std::this_thread::sleep_for(5ms);
    // At most 200 waits of 10 ms, about 2 s, so the join below ends even if no request comes.
    for (int i = 0; i < 200 && shows == 0; ++i) {
      pollfd waiting{lock->listen_fd(), POLLIN, 0};
      if (::poll(&waiting, 1, 10) > 0) lock->serve_pending([&] { ++shows; });
    }
  });
  // Called about 300 ms before anyone listens, so it has to keep retrying within its 3 s.
  EXPECT_TRUE(ask_running_instance_to_show(dir.path(), 3000ms));
  late.join();
  serving.join();
  EXPECT_EQ(shows, 1);
}

TEST(SingleInstance, OtherRequestsAreIgnored) {
  ScratchDir dir;
  InstanceClaim claim = claim_single_instance(dir.path());
  ASSERT_EQ(claim.outcome, InstanceClaim::Outcome::kFirst);
  Server server(*claim.lock);

  // Near misses of the real request: another word, no newline, nothing at all, and the line sent
  // twice.
  for (const char* request : {"quit\n", "show", "", "show\nshow\n"}) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (dir / "instance.sock").c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(fd, request, std::strlen(request), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char reply[8];
    // Reads until the server closes the connection, so the request has been dealt with before the
    // count is checked.
    while (::recv(fd, reply, sizeof reply, 0) > 0) {
    }
    ::close(fd);
  }
  EXPECT_EQ(server.shows(), 0);
}

TEST(SingleInstance, AnUnusableDirectoryIsReportedNotFatal) {
  ScratchDir dir;
  write_file(dir / "not-a-dir", "x");
  // The parent is a regular file, so the directory cannot be created.
  InstanceClaim claim = claim_single_instance(dir / "not-a-dir" / "run");
  EXPECT_EQ(claim.outcome, InstanceClaim::Outcome::kUnavailable);
  EXPECT_FALSE(claim.error.empty());
}

TEST(SingleInstance, LivesInTheRuntimeDirectoryWhenThereIsOne) {
  const std::filesystem::path data = "/home/u/.local/share/fr.calmeria.player";
  // The application name is appended to the runtime directory, whereas the data directory is used
  // as it is.
  EXPECT_EQ(single_instance_dir(std::string("/run/user/1000"), data, "fr.calmeria.player"),
            std::filesystem::path("/run/user/1000/fr.calmeria.player"));
  EXPECT_EQ(single_instance_dir(std::nullopt, data, "fr.calmeria.player"), data);
  EXPECT_EQ(single_instance_dir(std::string(""), data, "fr.calmeria.player"), data);
  // A relative runtime path counts as not set, so the data directory is used.
  EXPECT_EQ(single_instance_dir(std::string("relative/run"), data, "fr.calmeria.player"), data);
  EXPECT_EQ(single_instance_dir(std::nullopt, std::nullopt, "fr.calmeria.player"), std::nullopt);
}

}  // namespace
}  // namespace calmeria::platform
