/*
 * Gives tests a temporary directory tied to an object's lifetime, and helpers that write and read
 * a whole file in binary mode. Files in it must not be needed after the TempDir goes out of scope.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace calmeria::testing {

// A fresh directory under the system's temporary directory, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    // The string must be writable: mkdtemp puts the final name over the X characters.
    std::string pattern = (std::filesystem::temp_directory_path() / "calmeria-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // An absolute child replaces the directory instead of being appended to it.
  std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

 private:
  std::filesystem::path path_;
};

inline void write_text(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing file and an empty one both give an empty string.
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace calmeria::testing
