#include "id3.h"

#include <stdexcept>

namespace audiogen {
namespace {

// ID3v2.4 sizes are "synchsafe": seven bits per byte, so no size byte looks like an MPEG sync.
void put_synchsafe(std::vector<uint8_t>& out, size_t size) {
  if (size >= (1u << 28)) throw std::length_error("ID3 tag too large");
  for (int shift = 21; shift >= 0; shift -= 7) out.push_back(static_cast<uint8_t>((size >> shift) & 0x7F));
}

}  // namespace

std::vector<uint8_t> id3v2_tag(const std::vector<std::pair<std::string, std::string>>& frames) {
  std::vector<uint8_t> body;
  for (const auto& [id, text] : frames) {
    if (id.size() != 4 || text.empty()) continue;
    body.insert(body.end(), id.begin(), id.end());
    put_synchsafe(body, text.size() + 1);
    body.push_back(0);  // flags
    body.push_back(0);
    body.push_back(3);  // UTF-8
    body.insert(body.end(), text.begin(), text.end());
  }
  std::vector<uint8_t> tag{'I', 'D', '3', 4, 0, 0};
  put_synchsafe(tag, body.size());
  tag.insert(tag.end(), body.begin(), body.end());
  return tag;
}

}  // namespace audiogen
