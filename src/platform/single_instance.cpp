/*
 * Decides which process is the first instance and lets later ones ask it to show itself.
 * claim_single_instance takes the lock before it touches the socket, so only the lock holder
 * replaces the socket file. The InstanceLock it hands out owns both descriptors and gives them up
 * on destruction. On the other side, ask_running_instance_to_show connects, sends one line and
 * waits for the answer that serve_pending gives. Each end checks the peer's user id before
 * exchanging any data.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

namespace calmeria::platform {
namespace {

constexpr const char* kLockName = "instance.lock";
constexpr const char* kSocketName = "instance.sock";
// Both messages end in a line break because read_line stops there and leaves it in the text that
// is compared.
constexpr std::string_view kShowRequest = "show\n";
constexpr std::string_view kAcknowledgement = "ok\n";
constexpr int kRequestTimeoutMs = 500;

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

std::optional<sockaddr_un> socket_address(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // The terminating zero must fit too, so a path exactly as long as sun_path is already too long.
  if (text.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

// The kernel records these credentials, so the peer cannot choose them by what it sends. A failed
// query counts as a different user.
bool same_user(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == ::getuid();
}

// Reads up to a line break, waiting at most the request timeout in all.
std::string read_line(int fd) {
  std::string line;
  // One deadline covers all rounds: a peer sending a byte every 100 ms gets 500 ms in total, not
  // 500 ms per byte.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);
  char buffer[64];
  // The limit is checked between reads, so the text can reach 255 + 64 = 319 bytes before the loop
  // stops.
  while (line.size() < 256 && line.find('\n') == std::string::npos) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{fd, POLLIN, 0};
    int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // On a timeout or error the text so far is returned, and an incomplete line then fails the
    // caller's comparison.
    if (ready <= 0) break;
    ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    line.append(buffer, static_cast<size_t>(count));
  }
  return line;
}

void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could end
    // the process.
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

}  // namespace

InstanceLock::InstanceLock(int lock_fd, int listen_fd, std::filesystem::path socket_path)
    : lock_fd_(lock_fd), listen_fd_(listen_fd), socket_path_(std::move(socket_path)) {}

// The source is left with -1 in both descriptors, so its destructor closes and unlinks nothing.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : lock_fd_(std::exchange(other.lock_fd_, -1)),
      listen_fd_(std::exchange(other.listen_fd_, -1)),
      socket_path_(std::move(other.socket_path_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  // Without this check a self-move would release the very lock it is meant to keep.
  if (this != &other) {
    release();
    lock_fd_ = std::exchange(other.lock_fd_, -1);
    listen_fd_ = std::exchange(other.listen_fd_, -1);
    socket_path_ = std::move(other.socket_path_);
  }
  return *this;
}

InstanceLock::~InstanceLock() { release(); }

// Each descriptor is set to -1 once closed, so a repeated call does nothing. The lock goes last:
// if it were freed first, a new holder could bind its socket and have that file unlinked here.
void InstanceLock::release() {
  if (listen_fd_ >= 0) {
    // The socket file is ours to remove only while we still hold the lock.
    ::unlink(socket_path_.c_str());
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  if (lock_fd_ >= 0) {
    ::close(lock_fd_);  // releases the flock
    lock_fd_ = -1;
  }
}

void InstanceLock::serve_pending(const std::function<void()>& on_show) {
  while (listen_fd_ >= 0) {
    // The listening socket is non-blocking, which is what ends this loop once the queue is empty.
    // The accepted socket is a blocking one, but read_line polls before it receives.
    int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      // ECONNABORTED means that one client gave up before being accepted; others may still be
      // waiting.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // EAGAIN: nothing more waiting
    }
    if (!same_user(client)) {
      ::close(client);
      continue;
    }
    std::string request = read_line(client);
    // Anything but the exact request gets no reply, and the closed connection makes the asking
    // side return false.
    if (request == kShowRequest) {
      on_show();
      send_all(client, kAcknowledgement);  // after the show, so the sender knows it happened
    }
    ::close(client);
  }
}

InstanceClaim claim_single_instance(const std::filesystem::path& dir) {
  InstanceClaim claim;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // The early error returns leave the outcome at its default, kUnavailable.
  if (error) {
    claim.error = "cannot create " + dir.string() + ": " + error.message();
    return claim;
  }

  const std::filesystem::path lock_path = dir / kLockName;
  // The lock belongs to the open file, not to the file's existence, so the file is never deleted.
  // O_CLOEXEC matters because a descriptor inherited by a started program would keep the lock held
  // after this process ends.
  int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0) {
    claim.error = errno_text("cannot open " + lock_path.string());
    return claim;
  }
  while (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int cause = errno;
    ::close(lock_fd);
    if (cause == EWOULDBLOCK) {
      claim.outcome = InstanceClaim::Outcome::kAlreadyRunning;
    } else {
      // errno_text reads errno, which close may have changed, so the saved cause is put back.
      errno = cause;
      claim.error = errno_text("cannot lock " + lock_path.string());
    }
    return claim;
  }

  const std::filesystem::path socket_path = dir / kSocketName;
  std::optional<sockaddr_un> address = socket_address(socket_path);
  int listen_fd = -1;
  auto fail = [&](const std::string& what) {
    // The message is built before the close below, which could overwrite errno.
    claim.error = errno_text(what);
    if (listen_fd >= 0) ::close(listen_fd);
    // Keep holding the lock: this process is still the only instance, it just cannot be reached.
    claim.outcome = InstanceClaim::Outcome::kFirst;
    // With -1 as the listening descriptor, serve_pending returns at once and release leaves the
    // socket path alone.
    claim.lock.emplace(InstanceLock(lock_fd, -1, {}));
    return std::move(claim);
  };
  if (!address) {
    errno = ENAMETOOLONG;
    return fail("socket path too long " + socket_path.string());
  }
  ::unlink(socket_path.c_str());  // left over by an instance that crashed: we hold the lock now
  listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd < 0) return fail("cannot create a socket");
  // The mask makes bind create a socket file that only its owner can access. It applies to the
  // whole process, so it is restored right after.
  mode_t previous = ::umask(0077);
  int bound = ::bind(listen_fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
  ::umask(previous);
  if (bound != 0) return fail("cannot bind " + socket_path.string());
  if (::listen(listen_fd, 8) != 0) return fail("cannot listen on " + socket_path.string());

  claim.outcome = InstanceClaim::Outcome::kFirst;
  claim.lock.emplace(InstanceLock(lock_fd, listen_fd, socket_path));
  return claim;
}

std::optional<std::filesystem::path> single_instance_dir(
    const std::optional<std::string>& xdg_runtime_dir,
    const std::optional<std::filesystem::path>& app_data_dir, std::string_view bundle_id) {
  if (xdg_runtime_dir && !xdg_runtime_dir->empty() && std::filesystem::path(*xdg_runtime_dir).is_absolute()) {
    return std::filesystem::path(*xdg_runtime_dir) / std::string(bundle_id);
  }
  return app_data_dir;
}

bool ask_running_instance_to_show(const std::filesystem::path& dir, std::chrono::milliseconds patience) {
  std::optional<sockaddr_un> address = socket_address(dir / kSocketName);
  if (!address) return false;
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
      // Once connected, the answer is final: a missing acknowledgement is not retried, even with
      // patience left.
      bool acknowledged = false;
      if (same_user(fd)) {
        send_all(fd, kShowRequest);
        acknowledged = read_line(fd) == kAcknowledgement;
      }
      ::close(fd);
      return acknowledged;
    }
    ::close(fd);
    // The running instance may hold the lock but not listen yet.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The deadline is checked after an attempt, so zero patience still tries once; the default
    // 3000 ms allows roughly 60 tries.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace calmeria::platform
