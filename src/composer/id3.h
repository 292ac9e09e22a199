// A small ID3v2.4 tag (UTF-8 text frames) for the head of an MP3 file: title, artist, tempo, key.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace audiogen {

// `frames` are (frame id, text) pairs such as {"TIT2", "Brise de Bahia"}; empty texts are left out.
std::vector<uint8_t> id3v2_tag(const std::vector<std::pair<std::string, std::string>>& frames);

}  // namespace audiogen
