#include "platform/image_pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace calmeria::platform {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kPages = 8;

// Bytes of the test program's own read-only image, like the embedded assets in the host.
constexpr std::array<unsigned char, kPages * kPage> make_block() {
  std::array<unsigned char, kPages * kPage> block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>((i * 131 + 7) % 251);
  return block;
}
alignas(kPage) const std::array<unsigned char, kPages* kPage> kImageBlock = make_block();

std::uint64_t sum(const unsigned char* data, std::size_t size) {
  const volatile unsigned char* bytes = data;  // every byte read, so every page is resident afterwards
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < size; ++i) total = total * 31 + bytes[i];
  return total;
}

// Whether the page holding `address` is mapped into this process (bit 63 of its /proc/self/pagemap entry).
bool resident(const void* address) {
  const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  std::uint64_t entry = 0;
  const auto offset = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(address) / kPage * sizeof entry);
  const bool read_all = fd >= 0 && pread(fd, &entry, sizeof entry, offset) == sizeof entry;
  if (fd >= 0) close(fd);
  return read_all && (entry >> 63) != 0;
}

TEST(ImagePages, ReleasedPagesLeaveTheProcessAndComeBackUnchanged) {
  ASSERT_EQ(sysconf(_SC_PAGESIZE), static_cast<long>(kPage));
  const std::uint64_t before = sum(kImageBlock.data(), kImageBlock.size());
  ASSERT_TRUE(resident(kImageBlock.data() + 3 * kPage));

  EXPECT_EQ(release_image_pages(kImageBlock.data(), kImageBlock.size()), kImageBlock.size());
  for (std::size_t page = 0; page < kPages; ++page)
    EXPECT_FALSE(resident(kImageBlock.data() + page * kPage)) << "page " << page;

  EXPECT_EQ(sum(kImageBlock.data(), kImageBlock.size()), before);
}

TEST(ImagePages, OnlyWholePagesInsideTheRangeAreReleased) {
  sum(kImageBlock.data(), kImageBlock.size());
  // From the middle of page 1 to the middle of page 4: pages 2 and 3 lie wholly inside.
  EXPECT_EQ(release_image_pages(kImageBlock.data() + kPage + 100, 3 * kPage), 2 * kPage);
  EXPECT_TRUE(resident(kImageBlock.data() + kPage));
  EXPECT_FALSE(resident(kImageBlock.data() + 2 * kPage));
  EXPECT_FALSE(resident(kImageBlock.data() + 3 * kPage));
  EXPECT_TRUE(resident(kImageBlock.data() + 4 * kPage));
  EXPECT_EQ(release_image_pages(kImageBlock.data() + 10, 100), 0U);  // less than a page
}

TEST(ImagePages, MemoryOutsideTheReadOnlyImageIsLeftAlone) {
  // Dropping heap, stack or writable data would zero it: none of them may be touched.
  std::vector<unsigned char> heap(kPages * kPage);
  std::iota(heap.begin(), heap.end(), static_cast<unsigned char>(1));
  static std::array<unsigned char, 4 * kPage> writable{};
  writable.fill(9);
  alignas(kPage) std::array<unsigned char, 2 * kPage> stack{};
  stack.fill(5);

  EXPECT_FALSE(in_read_only_image(heap.data(), heap.size()));
  EXPECT_FALSE(in_read_only_image(writable.data(), writable.size()));
  EXPECT_FALSE(in_read_only_image(stack.data(), stack.size()));
  EXPECT_EQ(release_image_pages(heap.data(), heap.size()), 0U);
  EXPECT_EQ(release_image_pages(writable.data(), writable.size()), 0U);
  EXPECT_EQ(release_image_pages(stack.data(), stack.size()), 0U);
  EXPECT_EQ(heap[kPage * 5], static_cast<unsigned char>(kPage * 5 + 1));
  EXPECT_EQ(writable[kPage * 2], 9);
  EXPECT_EQ(stack[kPage + 1], 5);
}

TEST(ImagePages, ARangeRunningPastTheImageIsNotInIt) {
  EXPECT_TRUE(in_read_only_image(kImageBlock.data(), kImageBlock.size()));
  EXPECT_FALSE(in_read_only_image(kImageBlock.data(), 0));
  EXPECT_FALSE(in_read_only_image(kImageBlock.data(), SIZE_MAX));
}

}  // namespace
}  // namespace calmeria::platform
