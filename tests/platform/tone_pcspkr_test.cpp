/*
 * Tests the PC speaker reached through the Linux input devices, from the pure parts to the search.
 * A frequency becomes whole hertz, the hertz become an input event, and a device's name and
 * capability bits decide whether it can take that event. The last test runs the search itself over
 * a folder of files that are no devices and expects it to come back empty-handed, without hanging
 * or writing.
 */
#include "platform/posix/tone_pcspkr.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace horodial::posix {
namespace {

// Rounding comes before the range check: 20.4 rounds to 20 and is refused, while 21 is the lowest
// value that passes. At the top 32766 passes and 32767 doesn't.
TEST(TonePcSpeaker, FrequencyBecomesWholeHertzInTheDriversRange) {
  const struct {
    double frequencyHz;
    std::optional<int> expected;
  } cases[] = {
      {1193182.0 / 3416, 349},  // 349.29
      {1193182.0 / 566, 2108},  // 2108.10
      {1193182.0 / 512, 2330},  // 2330.43
      {440.5, 441},
      {21, 21},
      {20.4, std::nullopt},
      {32766, 32766},
      {32767, std::nullopt},
      {0, std::nullopt},
      {-440, std::nullopt},
      {std::nan(""), std::nullopt},
      {INFINITY, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PcSpeakerHz(c.frequencyHz), c.expected) << c.frequencyHz;
  }
}

// Zero belongs here although PcSpeakerHz() refuses it: a tone event of value 0 is what turns the
// speaker off.
TEST(TonePcSpeaker, EventIsASoundToneWithTheFrequency) {
  for (const int hz : {349, 2330, 0}) {
    const input_event event = PcSpeakerEvent(hz);
    EXPECT_EQ(event.type, EV_SND) << hz;
    EXPECT_EQ(event.code, SND_TONE) << hz;
    EXPECT_EQ(event.value, hz);
    EXPECT_EQ(event.time.tv_sec, 0) << hz;
    EXPECT_EQ(event.time.tv_usec, 0) << hz;
  }
}

// Bit sets as EVIOCGBIT fills them: bit n is bit n % 8 of byte n / 8.
std::vector<unsigned char> Bits(std::initializer_list<int> set, std::size_t size) {
  std::vector<unsigned char> bits(size);
  // % binds tighter than <<, so the shift is by bit % 8. SND_TONE is 2 and sets the value 4 in
  // byte 0.
  for (const int bit : set) bits[bit / 8] |= static_cast<unsigned char>(1 << bit % 8);
  return bits;
}

// The exact name is enough by itself, even with no bits known. Under other names both the sound
// event bit and the tone bit are needed, and an empty bit set counts as all clear.
TEST(TonePcSpeaker, RecognisesTheSpeakerByNameOrByItsToneBit) {
  // The highest bit number needs a byte as well, hence the + 1: bits 0 to 31 take 31 / 8 + 1 = 4
  // bytes.
  const std::size_t eventBytes = EV_MAX / 8 + 1;
  const std::size_t soundBytes = SND_MAX / 8 + 1;
  const struct {
    const char* name;
    std::vector<unsigned char> eventBits;
    std::vector<unsigned char> soundBits;
    bool expected;
  } cases[] = {
      {"PC Speaker", {}, {}, true},
      {"Some beeper", Bits({EV_SYN, EV_SND}, eventBytes), Bits({SND_BELL, SND_TONE}, soundBytes),
       true},
      // A keyboard that can only click or ring its bell has no tone.
      {"AT Translated Set 2 keyboard", Bits({EV_KEY, EV_SND}, eventBytes),
       Bits({SND_CLICK, SND_BELL}, soundBytes), false},
      {"Stray tone bit", Bits({EV_KEY}, eventBytes), Bits({SND_TONE}, soundBytes), false},
      {"PC Speaker 2", {}, {}, false},
      {"pc speaker", {}, {}, false},
      {"", Bits({EV_SND}, eventBytes), {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsToneInput(c.name, c.eventBits, c.soundBits), c.expected) << c.name;
  }
}

// The search opens whatever is called event* without waiting on it: a FIFO
// with no reader would block an ordinary open for write forever.
TEST(TonePcSpeaker, FindsNothingAmongFilesThatAreNoInputDevices) {
  // A writable array, because mkdtemp() puts the real name in place of the X's.
  char folder[] = "/tmp/tone_pcspkr_XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string base = folder;
  std::ofstream(base + "/event0") << "not a device";
  ASSERT_EQ(::mkfifo((base + "/event1").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((base + "/event2").c_str(), 0700), 0);

  EXPECT_EQ(OpenPcSpeakerTone(folder), nullptr);
  EXPECT_EQ(OpenPcSpeakerTone((base + "/missing").c_str()), nullptr);

  // The plain file could be opened for writing, so its unchanged text shows that no event was
  // written to it.
  std::ifstream left(base + "/event0");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), "not a device");
  ::unlink((base + "/event0").c_str());
  ::unlink((base + "/event1").c_str());
  ::rmdir((base + "/event2").c_str());
  ::rmdir(folder);
}

}  // namespace
}  // namespace horodial::posix
