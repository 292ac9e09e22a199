#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

#include "core/settings_store.h"

// The settings stores the page opens by path. `settings.json` is the host's own store object, so that the
// page and the host read and write one set of values with one automatic save. Any other path names a store
// of its own in the application's data directory; only plain file names ending in `.json` are accepted, so
// the page can never reach a file elsewhere.
namespace calmeria::core {

class PageStores {
 public:
  PageStores(std::filesystem::path data_dir, SettingsStore& host_store);

  // The resource id of the store at `path`, opened on first use; or why it cannot be opened.
  std::variant<int, std::string> load(const std::string& path);
  // The store with this resource id, or nullptr.
  SettingsStore* find(int rid);

 private:
  std::filesystem::path data_dir_;
  SettingsStore& host_store_;
  std::mutex mutex_;
  std::map<std::string, int> rid_by_name_;
  std::map<int, SettingsStore*> by_rid_;
  std::map<std::string, std::unique_ptr<SettingsStore>> owned_;
};

// True for a plain file name such as `settings.json` (letters, digits, `.`, `_`, `-`; no leading dot).
bool is_page_store_name(const std::string& path);

}  // namespace calmeria::core
