// MP3 decoding with libmpg123, to the composer's 48 kHz stereo signal. The encoder's delay and padding
// (the LAME header's gapless information) are removed, so the decoded length is the encoded signal's.
#pragma once

#include <cstdint>
#include <span>

#include "dsp.h"

namespace audiogen {

// Throws std::runtime_error when the bytes are not a decodable 48 kHz MPEG audio stream.
Stereo decode_mp3(std::span<const uint8_t> bytes);

}  // namespace audiogen
