/*
 * Composes tracks one at a time on a background thread. Before each track the loop re-evaluates
 * the settings, disk, machine and catalogue, publishes the resulting state, then either renders
 * one track or sleeps until the next poll. Everything the thread uses sits in one block held
 * jointly by the worker object and the thread, so a detached thread can outlive the object. The
 * mutex guards just the three control flags; style rotation, disk-full and last-stored data belong
 * to the thread alone and are used without locking.
 */
#include "composer/library/composer_worker.h"

#include <cmath>
#include <random>

#include "composer/catalogue.h"
#include "platform/file_io.h"
#include "platform/thread_priority.h"

namespace calmeria::composed {
namespace {

using Clock = std::chrono::steady_clock;

std::function<std::int64_t()> default_random_seed() {
  // The engine is shared because a std::function may be copied: copies then draw from one sequence
  // instead of each repeating the same seeds.
  auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [engine] {
    // Both bounds are inclusive, hence the minus one to stay within [1, kSeedLimit).
    std::uniform_int_distribution<std::int64_t> seeds(1, kSeedLimit - 1);
    return seeds(*engine);
  };
}

std::int64_t system_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

constexpr std::uint64_t kFirstTrackEstimate = 4'000'000;
constexpr int kSeedAttempts = 64;

}  // namespace

struct ComposerWorker::Shared {
  std::shared_ptr<ComposedCatalogue> catalogue;
  std::shared_ptr<TrackComposer> composer;
  Options options;

  std::mutex mutex;
  // Serves both directions: it wakes the resting thread, and tells stop() that run() has ended.
  // Each waiter therefore checks its own flags.
  std::condition_variable signal;
  bool stopping = false;
  bool woken = false;
  bool finished = false;

  std::size_t next_style = 0;
  bool disk_full = false;  // since the last failed write, until a track is stored
  Clock::time_point disk_full_retry_at{};
  std::optional<Clock::time_point> last_stored{};

  void log(Severity severity, const std::string& line) const {
    if (options.log) options.log(severity, line);
  }

  bool should_stop() {
    std::lock_guard lock(mutex);
    return stopping;
  }

  // Waits `duration`, or until woken or stopped; false when stopping.
  bool rest(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex);
    // The predicate also catches a wake or stop that came after decide() but before this wait, so
    // neither is lost.
    signal.wait_for(lock, duration, [this] { return stopping || woken; });
    woken = false;
    return !stopping;
  }

  void enter_disk_full(const std::string& why) {
    // The flag outlives the retry deadline, so a retry that fails again extends the pause without
    // a second warning.
    if (!disk_full) log(Severity::kWarning, "Composition paused: the disk is full (" + why + ")");
    disk_full = true;
    disk_full_retry_at = Clock::now() + options.disk_full_retry;
  }

  ComposerState decide() {
    if (!catalogue->settings().enabled) return ComposerState::kOff;
    // An unknown amount of free space doesn't pause anything by itself; the deadline left by an
    // earlier failure still applies.
    if (options.free_bytes) {
      std::optional<std::uint64_t> free = options.free_bytes();
      if (free && *free < options.free_space_margin) {
        enter_disk_full(std::to_string(*free / 1'000'000) + " MB free");
        return ComposerState::kPausedDiskFull;
      }
    }
    if (disk_full && Clock::now() < disk_full_retry_at) return ComposerState::kPausedDiskFull;
    // Without a probe the machine counts as plugged in and idle.
    const MachineStatus machine = options.machine ? options.machine() : MachineStatus{};
    if (machine.on_battery) return ComposerState::kPausedBattery;
    if (machine.busy) return ComposerState::kPausedBusy;
    if (!catalogue->has_room_for(catalogue->typical_track_bytes(kFirstTrackEstimate))) {
      if (catalogue->all_kept()) return ComposerState::kWaiting;
      // With the default of one hour, a full catalogue whose last track was stored 40 minutes ago
      // waits another 20. Nothing is recorded right after a start, so the first renewal isn't
      // delayed.
      if (last_stored && Clock::now() - *last_stored < options.refresh_interval)
        return ComposerState::kWaiting;
    }
    return ComposerState::kComposing;
  }

  // A seed of `style` whose title no track has; nothing when none was found in a few tries.
  std::optional<TrackKey> fresh_key(audiogen::Style style, const CompositionContext& context) {
    // Planning is cheap next to rendering, so titles are checked here first. The bound keeps a
    // style with few free titles from spinning forever.
    for (int attempt = 0; attempt < kSeedAttempts; ++attempt) {
      const TrackKey key{style, options.random_seed()};
      const std::string title = composer->plan(key).title;
      if (!context.titles.contains(title) && !options.reserved_titles.contains(title)) return key;
    }
    return std::nullopt;
  }

  void compose_one() {
    const audiogen::Style style = all_styles()[next_style];
    // Advances before anything can fail, so a style with no free title, or a rejected track,
    // doesn't hold up the others.
    next_style = (next_style + 1) % all_styles().size();
    const CompositionContext context = catalogue->composition_context();
    const std::optional<TrackKey> key = fresh_key(style, context);
    if (!key) {
      log(Severity::kInfo,
          "Composition: no free title found for the style " + std::string(style_name(style)));
      return;
    }
    CompositionOutcome outcome = composer->compose(
        *key, context.fingerprints, [this] { return should_stop() || !catalogue->settings().enabled; });
    // When stopping, the outcome is dropped unlogged, even if the track was accepted.
    if (should_stop()) return;
    if (auto* rejected = std::get_if<RejectedTrack>(&outcome)) {
      log(Severity::kInfo,
          "Composition: track " + std::to_string(track_id(*key)) + " rejected: " + rejected->reason);
      return;
    }
    auto& accepted = std::get<AcceptedTrack>(outcome);
    // The id and style come from the key that was requested, whatever the composer reported, so
    // the stored id always decodes to this style and seed.
    accepted.metadata.id = track_id(*key);
    accepted.metadata.style = key->style;
    if (context.titles.contains(accepted.metadata.title)) return;  // planned and rendered titles differ
    // Built before store(), because the track is moved from there.
    const std::string stored_line = "Composition: track " + std::to_string(accepted.metadata.id) + " \"" +
                                    accepted.metadata.title + "\" (" + std::string(style_name(key->style)) +
                                    ", " + std::to_string(std::lround(accepted.metadata.duration)) +
                                    " s) stored";
    if (std::optional<AddFailure> failure = catalogue->store(std::move(accepted), options.now_ms())) {
      if (failure->disk_full) {
        enter_disk_full(failure->message);
        // Published here so that the pause shows at once, without waiting for the next decide().
        catalogue->set_state(ComposerState::kPausedDiskFull);
      } else {
        log(Severity::kWarning, "Composition: the track could not be stored: " + failure->message);
      }
      return;
    }
    // Only a stored track ends the disk-full episode; the next failure will be logged again.
    disk_full = false;
    last_stored = Clock::now();
    log(Severity::kInfo, stored_line);
  }

  void run() {
    platform::name_current_thread(kWorkerThreadName);
    if (options.idle_priority) {
      if (auto error = platform::make_current_thread_idle()) {
        // Not fatal: composing goes on at the normal priority.
        log(Severity::kWarning, "Composition: cannot lower the worker's priority: " + *error);
      }
    }
    while (!should_stop()) {
      const ComposerState state = decide();
      catalogue->set_state(state);
      if (state != ComposerState::kComposing) {
        if (!rest(options.poll_interval)) break;
        continue;
      }
      compose_one();
      // Between two tracks, settings or stop requests made meanwhile are seen at once.
      std::lock_guard lock(mutex);
      // The loop is about to decide afresh anyway; a wake left set would only cut the next rest
      // short. A stop has its own flag and is kept.
      woken = false;
    }
    std::lock_guard lock(mutex);
    finished = true;
    signal.notify_all();
  }
};

std::set<std::string> ComposerWorker::catalogue_titles() {
  std::set<std::string> titles;
  for (const audiogen::TrackSpec& track : audiogen::catalogue()) titles.insert(track.title);
  return titles;
}

ComposerWorker::ComposerWorker(std::shared_ptr<ComposedCatalogue> catalogue,
                               std::shared_ptr<TrackComposer> composer, Options options)
    : shared_(std::make_shared<Shared>()) {
  shared_->catalogue = std::move(catalogue);
  shared_->composer = std::move(composer);
  shared_->options = std::move(options);
  // Defaults are filled in before any thread exists, so the thread can read the options without a
  // lock.
  if (!shared_->options.random_seed) shared_->options.random_seed = default_random_seed();
  if (!shared_->options.now_ms) shared_->options.now_ms = system_now_ms;
  if (!shared_->options.free_bytes) {
    // Reads the catalogue through the shared block, since the parameter has already been moved
    // from.
    shared_->options.free_bytes = [dir = shared_->catalogue->dir()] { return platform::free_space(dir); };
  }
}

ComposerWorker::~ComposerWorker() { stop(); }

void ComposerWorker::start() {
  // Calling it again while the thread is held does nothing. The stop flag is never cleared, so a
  // worker runs once.
  if (thread_.joinable()) return;
  // Captures the shared block and not `this`, which may be destroyed while a detached thread is
  // still running.
  thread_ = std::thread([shared = shared_] { shared->run(); });
}

void ComposerWorker::wake() {
  std::lock_guard lock(shared_->mutex);
  shared_->woken = true;
  shared_->signal.notify_all();
}

bool ComposerWorker::stop(std::chrono::milliseconds patience) {
  if (!thread_.joinable()) return true;
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->signal.notify_all();
  // Waiting releases the mutex, which the thread needs in order to see the stop and to set
  // `finished`.
  const bool ended = shared_->signal.wait_for(lock, patience, [this] { return shared_->finished; });
  lock.unlock();
  if (ended) {
    thread_.join();
  } else {
    shared_->log(Severity::kWarning, "Composition: the worker is still composing; the host quits without it");
    thread_.detach();
  }
  return ended;
}

}  // namespace calmeria::composed
