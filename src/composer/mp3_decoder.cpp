/*
 * Decodes a whole MP3 held in memory into separate left and right float channels. The decoder is
 * restricted to one output format before the stream is opened, is fed everything in one go and is
 * then read block by block until it runs dry. Failing library calls become exceptions through
 * check, and the owning pointer releases the handle even then.
 */
#include "mp3_decoder.h"

#include <mpg123.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace audiogen {
namespace {

// Without a handle there is no stored error to ask for, so the text comes from the status code.
void check(int status, mpg123_handle* handle, const char* what) {
  if (status != MPG123_OK) {
    throw std::runtime_error(std::string(what) + ": " +
                             (handle ? mpg123_strerror(handle) : mpg123_plain_strerror(status)));
  }
}

}  // namespace

Stereo decode_mp3(std::span<const uint8_t> bytes) {
  int status = MPG123_OK;
  std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> owner(mpg123_new(nullptr, &status),
                                                                 &mpg123_delete);
  mpg123_handle* handle = owner.get();
  if (!handle) check(status, nullptr, "mpg123_new");
  // Gapless decoding is on by default; say so, and keep the decoder quiet on standard error.
  check(mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_QUIET, 0), handle,
        "mpg123 flags");
  // Clearing the format list first leaves the format added next as the only one the decoder may
  // output.
  check(mpg123_format_none(handle), handle, "mpg123 formats");
  check(mpg123_format(handle, kSampleRate, MPG123_STEREO, MPG123_ENC_FLOAT_32), handle, "mpg123 format");
  check(mpg123_open_feed(handle), handle, "mpg123_open_feed");
  // The whole file is fed at once: the decoder then sees the LAME header's total length and cuts the padding.
  check(mpg123_feed(handle, bytes.data(), bytes.size()), handle, "mpg123_feed");

  Stereo out;
  // About 160 kbit/s: three frames per byte (a reservation only).
  out.left.reserve(bytes.size() * 3);
  out.right.reserve(bytes.size() * 3);
  std::vector<float> buffer(16384);
  bool format_known = false;
  for (;;) {
    size_t done = 0;
    status = mpg123_read(handle, buffer.data(), buffer.size() * sizeof(float), &done);
    // This status announces the output format; the copying below still runs, adding zero frames
    // when done is 0.
    if (status == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      check(mpg123_getformat(handle, &rate, &channels, &encoding), handle, "mpg123_getformat");
      if (rate != kSampleRate || channels != 2 || encoding != MPG123_ENC_FLOAT_32) {
        throw std::runtime_error("MP3 is not 48 kHz audio (rate " + std::to_string(rate) + ")");
      }
      format_known = true;
    } else if (status != MPG123_OK && status != MPG123_NEED_MORE && status != MPG123_DONE) {
      check(status, handle, "mpg123_read");
    }
    const size_t frames = done / sizeof(float) / 2;
    const size_t at = out.frames();
    out.left.resize(at + frames);
    out.right.resize(at + frames);
    for (size_t i = 0; i < frames; ++i) {
      out.left[at + i] = buffer[2 * i];
      out.right[at + i] = buffer[2 * i + 1];
    }
    // Tested after the copying, so the last partial block is kept. Nothing more will be fed, so a
    // request for more data also means the end.
    if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
  }
  if (!format_known || out.frames() == 0) throw std::runtime_error("no MPEG audio frames in the data");
  return out;
}

}  // namespace audiogen
