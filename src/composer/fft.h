// Radix-2 fast Fourier transform of real frames, for the analysis of decoded audio.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace audiogen {

// Magnitude spectrum of Hann-windowed real frames of one power-of-two size.
class SpectrumAnalyser {
 public:
  explicit SpectrumAnalyser(size_t size);
  size_t size() const { return size_; }
  // Magnitudes of bins 0..size/2 of `frame` (size samples), windowed here.
  void magnitudes(const float* frame, std::vector<float>& out);

 private:
  void transform(std::vector<std::complex<double>>& data) const;

  size_t size_;
  std::vector<double> window_;
  std::vector<std::complex<double>> twiddles_;
  std::vector<size_t> bit_reversed_;
  std::vector<std::complex<double>> buffer_;
};

}  // namespace audiogen
