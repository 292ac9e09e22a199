// MP3 encoding with libmp3lame: variable bit rate, 48 kHz, joint stereo, with the VBR (Xing/LAME) header
// in the first frame so players know the exact length.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp.h"

namespace audiogen {

struct EncoderSettings {
  double vbr_quality = 3.0;  // LAME -V scale: 0 best, 9 smallest
};

// Throws std::runtime_error when the encoder refuses the input.
std::vector<uint8_t> encode_mp3(const Stereo& signal, const EncoderSettings& settings = {});

}  // namespace audiogen
