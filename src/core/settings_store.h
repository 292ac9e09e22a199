#pragma once

// The host's settings store: a JSON object kept in memory and persisted to one file (`settings.json` in the
// application's data directory). A missing, unreadable or malformed file opens as an empty store. Every
// change schedules an automatic save after a quiet period; `save()` writes at once. Saves replace the file
// atomically, so a crash while saving leaves either the old or the new content.
//
// Thread-safe: the host and, through the bridge, the page use the same store.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/debouncer.h"

namespace calmeria::core {

inline constexpr std::string_view kSettingsFileName = "settings.json";
inline constexpr std::chrono::milliseconds kSettingsAutoSaveDelay{100};

class SettingsStore {
 public:
  struct Options {
    // Quiet period after the last change before the automatic save; nothing turns automatic saving off.
    std::optional<std::chrono::milliseconds> auto_save_delay = kSettingsAutoSaveDelay;
    // How the quiet period is timed; a thread of the store's own by default.
    DebouncerFactory debouncer_factory = ThreadDebouncer::factory();
  };

  // Opens the store persisted at `file`, loading what it holds. Never fails: load errors give an empty store.
  SettingsStore(std::filesystem::path file, Options options);
  explicit SettingsStore(std::filesystem::path file) : SettingsStore(std::move(file), Options{}) {}
  // Saves pending changes.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::filesystem::path& file() const { return file_; }

  std::optional<nlohmann::json> get(const std::string& key) const;
  bool has(const std::string& key) const;
  void set(const std::string& key, nlohmann::json value);
  // Removes the key; true when it was there.
  bool erase(const std::string& key);
  void clear();
  std::vector<std::string> keys() const;
  std::vector<std::pair<std::string, nlohmann::json>> entries() const;
  std::size_t size() const;
  // The whole store as one JSON object.
  nlohmann::json snapshot() const;

  // Writes the store to its file now (creating the directory when needed); false when it could not be
  // written. A failed save keeps the values in memory.
  bool save();
  // Replaces the memory content with the file's (load errors give an empty store) and drops pending changes.
  void reload();

 private:
  void changed_locked();
  bool save_if_dirty();

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  nlohmann::json values_ = nlohmann::json::object();
  bool dirty_ = false;
  std::mutex save_mutex_;                 // one save at a time; taken before mutex_
  std::unique_ptr<Debouncer> auto_save_;  // last: destroyed first, before the state its action reads
};

// Reads a store file's object; a file that is missing, unreadable, not JSON or not an object gives `{}`.
nlohmann::json load_settings_file(const std::filesystem::path& file);

}  // namespace calmeria::core
