/*
 * Checks the square wave samples made for a tone. A table of waves goes through four properties:
 * number of samples, the two levels, the spacing of the periods and their even split into high and
 * low. The properties are worked out from frequency, length and rate, so no stored sample data is
 * needed. Separate tests cover requests that must give no samples and amplitudes that must be
 * clamped.
 */
#include "platform/posix/tone_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace horodial::posix {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int kRate = 48000;
// Well inside the 16-bit range, so clamping plays no part in the table's waves.
constexpr int kAmplitude = 6000;

struct WaveCase {
  const char* what;
  double frequencyHz;
  Delay length;
  int rate;
};

// The program's three ticks (timer divisors 3416, 566 and 512 of 1193182 Hz)
// and the edges: exactly half the rate, a non-integer period, a period
// longer than a second, a length of a few samples.
const WaveCase kWaves[] = {
    {"low tick", 1193182.0 / 3416, milliseconds(15), kRate},
    {"short high tick", 1193182.0 / 566, milliseconds(15), kRate},
    {"long high tick", 1193182.0 / 512, microseconds(230400), kRate},
    {"half the rate", kRate / 2.0, milliseconds(2), kRate},
    {"odd period at 44.1 kHz", 441.7, milliseconds(100), 44100},
    {"slow", 0.5, milliseconds(4500), 8000},
    {"three samples", 8, microseconds(62500), 48},
};

// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.what; }

// Positions where a period begins. The wave starts high, so sample 0 begins one although nothing
// rises there; index 0 is put in without looking at the samples.
std::vector<std::size_t> RisingEdges(const std::vector<std::int16_t>& samples) {
  std::vector<std::size_t> edges{0};
  for (std::size_t n = 1; n < samples.size(); ++n) {
    if (samples[n] > samples[n - 1]) edges.push_back(n);
  }
  return edges;
}

class ToneWave : public testing::TestWithParam<WaveCase> {};

TEST_P(ToneWave, LastsTheLengthAtTheRate) {
  const WaveCase& c = GetParam();
  const auto samples = SquareWave(c.frequencyHz, c.length, c.rate, kAmplitude);
  const double expected = std::chrono::duration<double>(c.length).count() * c.rate;
  // Half a sample of tolerance asks for rounding to the nearest count: 230.4 ms at 48000 Hz is
  // 11059.2 samples, so 11059.
  EXPECT_NEAR(static_cast<double>(samples.size()), expected, 0.5);
}

TEST_P(ToneWave, StartsHighAndTakesOnlyTheTwoLevels) {
  const WaveCase& c = GetParam();
  const auto samples = SquareWave(c.frequencyHz, c.length, c.rate, kAmplitude);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples.front(), kAmplitude);
  for (const std::int16_t sample : samples) {
    ASSERT_TRUE(sample == kAmplitude || sample == -kAmplitude) << sample;
  }
}

TEST_P(ToneWave, RepeatsAtTheFrequency) {
  const WaveCase& c = GetParam();
  const auto samples = SquareWave(c.frequencyHz, c.length, c.rate, kAmplitude);
  const auto edges = RisingEdges(samples);
  const double period = c.rate / c.frequencyHz;
  const double cycles = static_cast<double>(samples.size()) / period;
  // A period cut off at the end still has its rising edge, so the count may exceed the cycles by a
  // fraction. The low tick has 720 samples and a period of about 137.4, which is 5.24 cycles and 6
  // edges. This count also catches rounding errors that add up over many periods.
  EXPECT_NEAR(static_cast<double>(edges.size()), cycles, 1.0);
  // Every single period is within a sample of the exact one.
  for (std::size_t i = 1; i < edges.size(); ++i) {
    EXPECT_NEAR(static_cast<double>(edges[i] - edges[i - 1]), period, 1.0) << "period " << i;
  }
}

TEST_P(ToneWave, IsHighForHalfOfEveryPeriod) {
  const WaveCase& c = GetParam();
  const auto samples = SquareWave(c.frequencyHz, c.length, c.rate, kAmplitude);
  const auto edges = RisingEdges(samples);
  // Looks at the stretches between two edges, which are whole periods; the last one may be cut
  // short and is left out. A wave with a single edge, such as "three samples", passes without a
  // comparison.
  for (std::size_t i = 1; i < edges.size(); ++i) {
    int high = 0;
    int low = 0;
    // The conditional picks which counter to raise. An odd period of 137 samples splits into 68
    // and 69, hence the allowed difference of 1.
    for (std::size_t n = edges[i - 1]; n < edges[i]; ++n) (samples[n] > 0 ? high : low)++;
    EXPECT_LE(std::abs(high - low), 1)
        << "period " << i << ": " << high << " high, " << low << " low";
  }
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneWave, testing::ValuesIn(kWaves),
                         [](const testing::TestParamInfo<WaveCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             // Test names may not hold blanks or dots, so "odd period at 44.1 kHz"
                             // becomes "odd_period_at_44_1_kHz". The cast is needed because
                             // isalnum() is undefined for negative char values. The names must
                             // stay distinct after the replacement.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

struct SilentCase {
  const char* what;
  double frequencyHz;
  Delay length;
  int rate;
};

// Exactly half the rate still makes a tone in the table above; one hertz more doesn't, as a cycle
// needs at least one high and one low sample. An empty result is the refusal, with no error
// raised.
TEST(ToneWaveLimits, IsEmptyWhereNoToneCanBeMade) {
  const SilentCase cases[] = {
      {"zero frequency", 0, milliseconds(15), kRate},
      {"negative frequency", -349, milliseconds(15), kRate},
      {"not a number", std::nan(""), milliseconds(15), kRate},
      {"infinite frequency", INFINITY, milliseconds(15), kRate},
      {"above half the rate", kRate / 2.0 + 1, milliseconds(15), kRate},
      {"zero length", 349, Delay::zero(), kRate},
      {"negative length", 349, milliseconds(-15), kRate},
      {"zero rate", 349, milliseconds(15), 0},
      {"negative rate", 349, milliseconds(15), -48000},
  };
  for (const SilentCase& c : cases) {
    EXPECT_TRUE(SquareWave(c.frequencyHz, c.length, c.rate, kAmplitude).empty()) << c.what;
  }
}

// Too large an amplitude is cut to 32767, and the low level is -32767, not -32768, so the wave
// stays symmetric. A negative one becomes 0, which still gives samples, all of them silent.
TEST(ToneWaveLimits, KeepsTheAmplitudeInRange) {
  const struct {
    int asked;
    int high;
  } cases[] = {{40000, 32767}, {32767, 32767}, {-5, 0}, {0, 0}};
  for (const auto& c : cases) {
    // 2 ms at 48000 Hz is 96 samples, two full cycles of 1000 Hz, so both levels occur.
    const auto samples = SquareWave(1000, milliseconds(2), kRate, c.asked);
    ASSERT_FALSE(samples.empty());
    int highest = 0;
    int lowest = 0;
    for (const std::int16_t sample : samples) {
      highest = std::max<int>(highest, sample);
      lowest = std::min<int>(lowest, sample);
    }
    EXPECT_EQ(highest, c.high) << "asked " << c.asked;
    EXPECT_EQ(lowest, -c.high) << "asked " << c.asked;
  }
}

}  // namespace
}  // namespace horodial::posix
