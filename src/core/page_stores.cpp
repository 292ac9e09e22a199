/*
 * Gives the page numbered access to settings stores. load() checks the name, then returns the id
 * already given to it or opens a store and assigns a new one, and find() turns an id back into the
 * store. One mutex guards the maps and is held while a store opens, so two simultaneous loads of a
 * name cannot create two stores for one file.
 */
#include "core/page_stores.h"

#include <algorithm>
#include <cctype>

namespace calmeria::core {

bool is_page_store_name(const std::string& path) {
  constexpr std::string_view kExtension = ".json";
  // The extension alone is too short to be a name, and 128 characters is the longest accepted.
  if (path.size() <= kExtension.size() || path.size() > 128 || path.front() == '.') return false;
  if (path.compare(path.size() - kExtension.size(), kExtension.size(), kExtension) != 0) return false;
  return std::all_of(path.begin(), path.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

PageStores::PageStores(std::filesystem::path data_dir, SettingsStore& host_store)
    : data_dir_(std::move(data_dir)), host_store_(host_store) {}

std::variant<int, std::string> PageStores::load(const std::string& path) {
  if (!is_page_store_name(path)) return "a store is a plain .json file name, not \"" + path + "\"";
  std::lock_guard lock(mutex_);
  if (auto found = rid_by_name_.find(path); found != rid_by_name_.end()) return found->second;

  SettingsStore* store = nullptr;
  // The host's file gets the existing object, since a second store on it would hold separate
  // values and overwrite the host's saves.
  if (data_dir_ / path == host_store_.file()) {
    store = &host_store_;
  } else {
    auto owned = std::make_unique<SettingsStore>(data_dir_ / path);
    store = owned.get();
    owned_.emplace(path, std::move(owned));
  }
  // Ids start at 1 and stores are not removed, so the count plus one is always unused.
  const int rid = static_cast<int>(by_rid_.size()) + 1;
  rid_by_name_.emplace(path, rid);
  by_rid_.emplace(rid, store);
  return rid;
}

SettingsStore* PageStores::find(int rid) {
  std::lock_guard lock(mutex_);
  auto found = by_rid_.find(rid);
  return found == by_rid_.end() ? nullptr : found->second;
}

}  // namespace calmeria::core
