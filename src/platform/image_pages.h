#pragma once

#include <cstddef>

// Pages of the running program's own read-only image, where the embedded assets live.
namespace calmeria::platform {

// True when [data, data + size) lies wholly inside a read-only segment loaded from the executable file.
bool in_read_only_image(const void* data, std::size_t size);

// Hands back to the system the resident pages that lie wholly inside [data, data + size), when that range is
// in the executable's read-only image: they leave this process's memory, stay in the page cache, and come
// back unchanged on the next read. Anything else (heap, stack, relocated data) is left as it is. Returns the
// number of bytes handed back.
std::size_t release_image_pages(const void* data, std::size_t size);

}  // namespace calmeria::platform
