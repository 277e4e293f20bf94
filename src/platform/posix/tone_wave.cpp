#include "platform/posix/tone_wave.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

namespace horodial::posix {

namespace {

constexpr int kMaxAmplitude = 32767;

std::size_t SampleCount(Delay length, int sampleRate) {
  const double seconds = std::chrono::duration<double>(length).count();
  return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

}  // namespace

std::vector<std::int16_t> SquareWave(double frequencyHz, Delay length, int sampleRate,
                                     int amplitude) {
  if (!(frequencyHz > 0) || length <= Delay::zero() || sampleRate <= 0 ||
      frequencyHz > sampleRate / 2.0) {
    return {};
  }
  const auto high = static_cast<std::int16_t>(std::clamp(amplitude, 0, kMaxAmplitude));
  const auto low = static_cast<std::int16_t>(-high);
  std::vector<std::int16_t> samples(SampleCount(length, sampleRate));
  // The phase of each sample comes from its own index, so rounding errors do
  // not pile up over a long tone.
  const double cyclesPerSample = frequencyHz / sampleRate;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    const double phase = static_cast<double>(n) * cyclesPerSample;
    samples[n] = phase - std::floor(phase) < 0.5 ? high : low;
  }
  return samples;
}

}  // namespace horodial::posix
