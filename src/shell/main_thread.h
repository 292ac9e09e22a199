#pragma once

// Work handed to the main thread from other threads. Background threads (the updater's) keep a shared
// reference to the queue, never to the shell: once the shell closes the queue on its way out, whatever is
// posted later, or was posted and has not run yet, is dropped instead of touching a shell that is gone.

#include <functional>
#include <memory>
#include <mutex>

namespace calmeria::shell {

class MainThreadQueue {
 public:
  // Hands a task to the window system's main loop; callable from any thread.
  using Post = std::function<void(std::function<void()>)>;

  explicit MainThreadQueue(Post post) : state_(std::make_shared<State>(std::move(post))) {}

  // Runs `task` on the main thread soon, unless the queue is closed by then. False when already closed.
  bool post(std::function<void()> task) const;

  // From now on nothing posted runs. Called on the main thread by the shell before it goes away.
  void close() const;

 private:
  struct State {
    explicit State(Post post_task) : post(std::move(post_task)) {}
    Post post;
    std::mutex mutex;
    bool open = true;
  };
  std::shared_ptr<State> state_;
};

}  // namespace calmeria::shell
