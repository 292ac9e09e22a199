/*
 * Turns a stereo float signal into a complete MP3 held in memory. One LAME handle is configured,
 * fed the samples chunk by chunk and then flushed, while the bytes gather in a single vector. Its
 * head is overwritten last, because the header describes the finished stream. A failed setup,
 * encode or flush throws, and the partial output is dropped.
 */
#include "encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace audiogen {

std::vector<uint8_t> encode_mp3(const Stereo& signal, const EncoderSettings& settings) {
  // The deleter closes the handle on each way out, the throws below included.
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), 2);
  lame_set_mode(lame.get(), JOINT_STEREO);
  lame_set_VBR(lame.get(), vbr_default);
  lame_set_VBR_quality(lame.get(), static_cast<float>(settings.vbr_quality));
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame_init_params failed");

  std::vector<uint8_t> out;
  const size_t chunk = 8192;
  // LAME's worst case for one call is 1.25 bytes per sample plus 7200, here 10240 + 7200 = 17440.
  // The flush and the header reuse this buffer.
  std::vector<uint8_t> buffer(static_cast<size_t>(1.25 * chunk + 7200));
  for (size_t pos = 0; pos < signal.frames(); pos += chunk) {
    // The last chunk may be short: 10000 frames are encoded as 8192 and then 1808.
    const int count = static_cast<int>(std::min(chunk, signal.frames() - pos));
    const int written =
        lame_encode_buffer_ieee_float(lame.get(), signal.left.data() + pos, signal.right.data() + pos, count,
                                      buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) throw std::runtime_error("lame_encode_buffer_ieee_float failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  }
  const int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
  out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

  // The first frame was reserved for the VBR header; now that the stream is known, fill it in.
  const size_t tag_size = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
  if (tag_size == 0 || tag_size > out.size()) throw std::runtime_error("no VBR header from the encoder");
  std::copy(buffer.begin(), buffer.begin() + static_cast<long>(tag_size), out.begin());
  return out;
}

}  // namespace audiogen
