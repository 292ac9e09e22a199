/*
 * Keeps a JSON object of settings in memory and writes it to one file. Changes go through
 * changed_locked(), which marks the store dirty and restarts the automatic save timer. The timer
 * and the destructor call save_if_dirty(), which leads to save(). One mutex guards the values and
 * the dirty flag, and a second one keeps saves from overlapping.
 */
#include "core/settings_store.h"

#include <system_error>

#include "platform/file_io.h"
#include "platform/replace_file.h"

namespace calmeria::core {
namespace fs = std::filesystem;
using nlohmann::json;

json load_settings_file(const fs::path& file) {
  const auto text = platform::read_file(file);
  if (!text) return json::object();
  // Without exceptions a syntax error yields a discarded value, which is not an object and so
  // takes the same path as valid JSON of another type.
  json parsed = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return json::object();
  return parsed;
}

// file_ is declared before values_ and so is initialised first, which lets the load read the
// member after the parameter has been moved from.
SettingsStore::SettingsStore(fs::path file, Options options)
    : file_(std::move(file)), values_(load_settings_file(file_)) {
  platform::remove_stale_temporaries(file_);
  if (options.auto_save_delay && options.debouncer_factory) {
    auto_save_ = options.debouncer_factory(*options.auto_save_delay, [this] { save_if_dirty(); });
  }
}

SettingsStore::~SettingsStore() {
  // The timer goes first so that the final save picks up whatever it had not yet written.
  auto_save_.reset();
  save_if_dirty();
}

// Returns a copy, usable after the lock is released. A stored JSON null comes back as a value,
// unlike a missing key.
std::optional<json> SettingsStore::get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return *found;
}

bool SettingsStore::has(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

void SettingsStore::set(const std::string& key, json value) {
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
  changed_locked();
}

bool SettingsStore::erase(const std::string& key) {
  std::lock_guard lock(mutex_);
  const bool removed = values_.erase(key) > 0;
  if (removed) changed_locked();
  return removed;
}

void SettingsStore::clear() {
  std::lock_guard lock(mutex_);
  values_ = json::object();
  changed_locked();
}

std::vector<std::string> SettingsStore::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const auto& [key, value] : values_.items()) result.push_back(key);
  return result;
}

std::vector<std::pair<std::string, json>> SettingsStore::entries() const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, json>> result;
  for (const auto& [key, value] : values_.items()) result.emplace_back(key, value);
  return result;
}

std::size_t SettingsStore::size() const {
  std::lock_guard lock(mutex_);
  return values_.size();
}

json SettingsStore::snapshot() const {
  std::lock_guard lock(mutex_);
  return values_;
}

// The caller holds mutex_. The timer's action takes the same mutex, so a debouncer must not run it
// inside trigger(), or the thread would block on itself.
void SettingsStore::changed_locked() {
  dirty_ = true;
  if (auto_save_) auto_save_->trigger();
}

bool SettingsStore::save() {
  std::lock_guard save_lock(save_mutex_);
  std::string text;
  {
    std::lock_guard lock(mutex_);
    // Strings that are not valid UTF-8 are written with replacement characters rather than failing the save.
    // Compact: an indented file grows with the square of the nesting depth.
    text = values_.dump(-1, ' ', /*ensure_ascii=*/false, json::error_handler_t::replace);
    // Cleared together with taking the text. A change made during the disk write sets the flag
    // again and is kept for the next save; clearing it after the write would lose that change.
    dirty_ = false;
  }
  text += '\n';
  // A directory that cannot be created shows up as a failed replacement below.
  std::error_code ignored;
  fs::create_directories(file_.parent_path(), ignored);
  // Owner-only: the page may keep its own values in the store.
  if (!platform::replace_file_atomically(file_, text, 0600)) return true;
  std::lock_guard lock(mutex_);
  dirty_ = true;  // try again with the next save
  return false;
}

bool SettingsStore::save_if_dirty() {
  {
    // The lock ends with this block because save() takes mutex_ itself, after save_mutex_.
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
  }
  return save();
}

void SettingsStore::reload() {
  json loaded = load_settings_file(file_);
  std::lock_guard lock(mutex_);
  values_ = std::move(loaded);
  // A timer still running from an earlier change then finds nothing to save.
  dirty_ = false;
}

}  // namespace calmeria::core
