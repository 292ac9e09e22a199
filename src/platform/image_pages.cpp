#include "platform/image_pages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace calmeria::platform {
namespace {

struct Segment {
  std::uintptr_t begin;
  std::uintptr_t end;
};

// Text relocations would make the loader write into read-only segments: their pages would no longer be
// the file's bytes.
bool has_text_relocations(const dl_phdr_info& info) {
  for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info.dlpi_phdr[i];
    if (header.p_type != PT_DYNAMIC) continue;
    for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + header.p_vaddr);
         entry->d_tag != DT_NULL; ++entry) {
      if (entry->d_tag == DT_TEXTREL) return true;
      if (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0) return true;
    }
  }
  return false;
}

// The executable's loaded segments that are neither writable nor relocated at load time: their pages are
// the file's bytes, so dropping them loses nothing. Segments do not move while the program runs.
const std::vector<Segment>& read_only_segments() {
  static const std::vector<Segment> segments = [] {
    std::vector<Segment> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
          auto& list = *static_cast<std::vector<Segment>*>(out);
          if (has_text_relocations(*info)) return 1;
          for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& header = info->dlpi_phdr[i];
            if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0) continue;
            const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
            list.push_back({begin, begin + header.p_filesz});
          }
          return 1;  // the first object listed is the executable itself
        },
        &found);
    return found;
  }();
  return segments;
}

}  // namespace

bool in_read_only_image(const void* data, std::size_t size) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  if (size == 0 || begin + size < begin) return false;
  for (const Segment& segment : read_only_segments()) {
    if (begin >= segment.begin && begin + size <= segment.end) return true;
  }
  return false;
}

std::size_t release_image_pages(const void* data, std::size_t size) {
  if (!in_read_only_image(data, size)) return 0;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // Only whole pages: a page shared with a neighbouring file is left resident.
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + size) / page * page;
  if (last <= first) return 0;
  if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) return 0;
  return last - first;
}

}  // namespace calmeria::platform
