/*
 * Computes magnitude spectra of real frames with a complex transform of half the frame size. The
 * constructor prepares the window, twiddles and bit-reversed indices once; each analysis then
 * windows and packs a frame into the shared buffer, transforms it in place and separates the two
 * interleaved halves. Since that buffer is a member, one object serves one call at a time.
 */
#include "fft.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace audiogen {

SpectrumAnalyser::SpectrumAnalyser(size_t size) : size_(size), window_(size), bit_reversed_(size) {
  if (size < 4 || (size & (size - 1)) != 0) throw std::invalid_argument("FFT size must be a power of two");
  const double two_pi = 2.0 * std::numbers::pi;
  for (size_t i = 0; i < size; ++i)
    window_[i] = 0.5 - 0.5 * std::cos(two_pi * static_cast<double>(i) / static_cast<double>(size));
  // A real frame of n samples is transformed as n/2 complex samples (even, odd), then split.
  const size_t half = size / 2;
  twiddles_.resize(half);
  for (size_t i = 0; i < half; ++i)
    twiddles_[i] = std::polar(1.0, -two_pi * static_cast<double>(i) / static_cast<double>(size));
  int bits = 0;
  while ((size_t{1} << bits) < half) ++bits;
  bit_reversed_.resize(half);
  for (size_t i = 0; i < half; ++i) {
    size_t r = 0;
    // Mirrors the low bits of i: with half = 8 and 3 bits, index 1 (001) goes to 4 (100).
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    bit_reversed_[i] = r;
  }
  buffer_.resize(half);
}

// In-place complex transform of size/2 points; the twiddles of size n serve n/2 with a stride of 2.
void SpectrumAnalyser::transform(std::vector<std::complex<double>>& data) const {
  const size_t n = data.size();
  for (size_t i = 0; i < n; ++i) {
    // Swapping only when i is the smaller index exchanges each pair once; a second swap would undo
    // the first.
    if (i < bit_reversed_[i]) std::swap(data[i], data[bit_reversed_[i]]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    // Keeps the twiddle angle at k/length of a turn. For size 8 (n = 4), length 2 steps by 4 and
    // length 4 by 2.
    const size_t stride = 2 * n / length;
    const size_t half_length = length / 2;
    for (size_t start = 0; start < n; start += length) {
      for (size_t k = 0; k < half_length; ++k) {
        const std::complex<double> t = twiddles_[k * stride] * data[start + k + half_length];
        data[start + k + half_length] = data[start + k] - t;
        data[start + k] += t;
      }
    }
  }
}

void SpectrumAnalyser::magnitudes(const float* frame, std::vector<float>& out) {
  const size_t half = size_ / 2;
  for (size_t i = 0; i < half; ++i) {
    buffer_[i] = {frame[2 * i] * window_[2 * i], frame[2 * i + 1] * window_[2 * i + 1]};
  }
  transform(buffer_);
  out.resize(half + 1);
  // Split the packed transform into the spectrum of the real frame.
  for (size_t k = 0; k <= half; ++k) {
    // The modulo makes bins 0 and half both read entry 0, where w = 1 gives even + odd and w = -1
    // gives even - odd.
    const std::complex<double> a = buffer_[k % half];
    const std::complex<double> b = std::conj(buffer_[(half - k) % half]);
    const std::complex<double> even = 0.5 * (a + b);
    const std::complex<double> odd = std::complex<double>(0, -0.5) * (a - b);
    const std::complex<double> w = k < half ? twiddles_[k] : std::complex<double>(-1, 0);
    out[k] = static_cast<float>(std::abs(even + w * odd));
  }
}

}  // namespace audiogen
