/*
 * Tests the speaker that the program plays its tones on, and the ALSA device that can stand behind
 * it. ToneSpeaker sorts out unplayable requests, opens its device late and passes the rest on; a
 * recording device shows what arrives there. Other tests use the real search on a machine without
 * sound, and ALSA's null device. Those capture the process's output and measure time, because a
 * tone must neither print on the user's terminal nor hold up the caller.
 */
#include "platform/posix/tone_speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/tone_alsa.h"
#include "platform/posix/tone_fd.h"

namespace horodial::posix {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Everything written to standard output and standard error while the action
// runs, at the descriptor level, so output from C libraries counts too.
std::string OutputOf(const std::function<void()>& action) {
  // Text still buffered from before belongs to the real output, so it has to leave before the
  // descriptors are switched.
  std::fflush(stdout);
  std::fflush(stderr);
  std::FILE* sink = std::tmpfile();
  // Duplicates keep the real outputs reachable while 1 and 2 point at the sink; they are what the
  // descriptors are restored from.
  const ToneFd savedOut(::dup(STDOUT_FILENO));
  const ToneFd savedErr(::dup(STDERR_FILENO));
  ::dup2(::fileno(sink), STDOUT_FILENO);
  ::dup2(::fileno(sink), STDERR_FILENO);
  action();
  // Flushed before the switch back, or text the action left in the stdio buffers would miss the
  // sink and reach the real output later.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(savedOut.Get(), STDOUT_FILENO);
  ::dup2(savedErr.Get(), STDERR_FILENO);
  std::string text;
  // The duplicated descriptors share the sink's file position, which stands at the end after
  // writing, so reading has to go back to the start.
  std::rewind(sink);
  // ch is an int so that EOF stays distinct from a byte of value 255.
  for (int ch; (ch = std::fgetc(sink)) != EOF;) text += static_cast<char>(ch);
  std::fclose(sink);
  return text;
}

// Uses the steady clock, so setting the system time during the action can't distort the result.
std::chrono::nanoseconds TimeOf(const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::steady_clock::now() - start;
}

// A device that writes down what it was asked to do.
class RecordingDevice final : public ToneDevice {
 public:
  // The log belongs to the test and must outlive the device, which writes a last "stop" when its
  // speaker goes. The tests therefore declare the log before the speaker.
  explicit RecordingDevice(std::vector<std::string>& log) : log_(log) {}
  void Start(double frequencyHz, Delay length) override {
    // The frequency is rounded for the log alone: 0.25 Hz reaches the device as it is and reads
    // "start 0 Hz".
    log_.push_back("start " + std::to_string(std::lround(frequencyHz)) + " Hz " +
                   std::to_string(std::chrono::duration_cast<microseconds>(length).count()) +
                   " us");
  }
  void Stop() override { log_.push_back("stop"); }
  std::string_view Name() const override { return "recorder"; }

 private:
  std::vector<std::string>& log_;
};

// An unplayable request becomes a stop, not nothing, so a tone already sounding ends there. Any
// positive finite frequency with a positive length is passed on; narrower limits are left to the
// device.
TEST(ToneSpeaker, PassesPlayableTonesOnAndSilencesTheRest) {
  const struct {
    double frequencyHz;
    Delay length;
    const char* expected;
  } cases[] = {
      {349.29, milliseconds(15), "start 349 Hz 15000 us"},
      {2330.43, microseconds(230400), "start 2330 Hz 230400 us"},
      {0.25, microseconds(1), "start 0 Hz 1 us"},
      {0, milliseconds(15), "stop"},
      {-349, milliseconds(15), "stop"},
      {std::nan(""), milliseconds(15), "stop"},
      {INFINITY, milliseconds(15), "stop"},
      {349, Delay::zero(), "stop"},
      {349, milliseconds(-15), "stop"},
      {349, Delay::min(), "stop"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    ToneSpeaker speaker(std::make_unique<RecordingDevice>(log));
    speaker.StartTone(c.frequencyHz, c.length);
    // Checked while the speaker still lives, since its end would add another "stop" to the log.
    ASSERT_EQ(log.size(), 1u) << c.expected;
    EXPECT_EQ(log[0], c.expected);
  }
}

TEST(ToneSpeaker, StopsOnRequestAndWhenItGoes) {
  std::vector<std::string> log;
  {
    ToneSpeaker speaker(std::make_unique<RecordingDevice>(log));
    EXPECT_EQ(speaker.BackendName(), "recorder");
    speaker.StartTone(2108, milliseconds(15));
    speaker.StopTone();
    speaker.StartTone(349, milliseconds(15));
    EXPECT_EQ(
        log, (std::vector<std::string>{"start 2108 Hz 15000 us", "stop", "start 349 Hz 15000 us"}));
  }
  // The fourth entry comes from the speaker's destructor, which silences the tone still playing at
  // the end of the block.
  EXPECT_EQ(log.back(), "stop");
  EXPECT_EQ(log.size(), 4u);
}

TEST(ToneSpeaker, WithoutADeviceIsSilentAndSaysNone) {
  // An empty pointer of the device type, as the constructor also accepts an opener function. The
  // calls below must cope with having no device behind them.
  ToneSpeaker speaker(std::unique_ptr<ToneDevice>{});
  EXPECT_EQ(speaker.BackendName(), "none");
  speaker.StartTone(349, milliseconds(15));
  speaker.StartTone(-1, milliseconds(-1));
  speaker.StopTone();
}

// KDGETMODE is answered by virtual consoles and fails on other descriptors; the mode itself
// doesn't matter.
bool IsVirtualConsole(int fd) {
  int mode = 0;
  return ::ioctl(fd, KDGETMODE, &mode) == 0;
}

// Opening a device can cost a great deal (a sound card's configuration),
// so it waits for the first tone and happens once.
TEST(ToneSpeaker, OpensItsDeviceWhenFirstNeededAndOnce) {
  std::vector<std::string> log;
  int opened = 0;
  const auto opener = [&] {
    ++opened;
    return std::make_unique<RecordingDevice>(log);
  };
  {
    // Neither a stop nor the destructor may open the device: with nothing started there is nothing
    // to silence. The block ends before the count is checked so that the destructor is included.
    ToneSpeaker unused(opener);
    unused.StopTone();
  }
  EXPECT_EQ(opened, 0) << "a speaker that plays nothing opens nothing";
  ToneSpeaker speaker(opener);
  // Asking whether it sounds needs the device, so this is the call that opens it. The two tones
  // after it use the same one, leaving the count at 1 and two entries in the log.
  EXPECT_TRUE(speaker.Sounds());
  speaker.StartTone(1000, milliseconds(15));
  speaker.StartTone(2000, milliseconds(15));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(log.size(), 2U);
  // This opener finds nothing. The shared count goes from 1 to 2 on the first question and stays
  // there on the second, so a failed search is remembered like a successful one.
  ToneSpeaker silent([&] {
    ++opened;
    return std::unique_ptr<ToneDevice>{};
  });
  EXPECT_FALSE(silent.Sounds());
  EXPECT_FALSE(silent.Sounds());
  EXPECT_EQ(opened, 2) << "a device that is missing is looked for once";
}

// A machine with a sound card, a PC speaker or a virtual console would
// rightly pick it; this test is for one with none, like the build machines.
bool MachineCanSound() {
  const ToneFd tty(::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  return std::filesystem::exists("/dev/snd") || std::filesystem::exists("/dev/input") ||
         IsVirtualConsole(STDIN_FILENO) || IsVirtualConsole(STDOUT_FILENO) ||
         (tty.IsOpen() && IsVirtualConsole(tty.Get()));
}

TEST(ToneSpeaker, OnAMachineWithoutSoundIsQuickAndQuiet) {
  if (MachineCanSound()) GTEST_SKIP() << "this machine has a sound device";
  constexpr int kCalls = 1000;
  std::unique_ptr<ToneSpeaker> speaker;
  std::chrono::nanoseconds starting{};
  std::chrono::nanoseconds stopping{};
  const std::string output = OutputOf([&] {
    // Created and destroyed within the capture, so output from the constructor, the device search
    // and the destructor counts as well.
    speaker = std::make_unique<ToneSpeaker>();
    // The first of these calls includes the search for a device, so 50 ms has to cover that search
    // and all 1000 calls.
    starting = TimeOf([&] {
      for (int i = 0; i < kCalls; ++i) speaker->StartTone(i % 2 ? 2330 : 349, milliseconds(15));
    });
    stopping = TimeOf([&] {
      for (int i = 0; i < kCalls; ++i) speaker->StopTone();
    });
    speaker.reset();
  });
  EXPECT_EQ(output, "");
  // A thousand calls together take well under one millisecond each.
  EXPECT_LT(starting, milliseconds(50));
  EXPECT_LT(stopping, milliseconds(50));
  EXPECT_EQ(ToneSpeaker().BackendName(), "none");
}

// ALSA's "null" device takes samples like a card without one, so the sound
// card path runs here for real.
TEST(ToneAlsa, PlaysOnAStreamWithoutBlockingOrPrinting) {
  if (!AlsaToneBuilt()) GTEST_SKIP() << "built without ALSA";
  constexpr int kCalls = 100;
  std::chrono::nanoseconds elapsed{};
  std::string name;
  const std::string output = OutputOf([&] {
    ToneSpeaker speaker(OpenAlsaTone("null"));
    // Copied into a string of the test, because the speaker is gone when the name is compared.
    name = speaker.BackendName();
    elapsed = TimeOf([&] {
      for (int i = 0; i < kCalls; ++i) {
        speaker.StartTone(i % 2 ? 2330.43 : 349.29,
                          i % 2 ? microseconds(230400) : milliseconds(15));
        speaker.StartTone(0, milliseconds(15));
        speaker.StartTone(30000, milliseconds(15));  // above half the rate: silence
        speaker.StopTone();
      }
    });
  });
  EXPECT_EQ(name, "alsa");
  EXPECT_EQ(output, "");
  // The 100 rounds ask for 50 * 230.4 ms + 50 * 15 ms, over 12 seconds of sound, yet may take 300
  // ms. Waiting for a tone to finish would go far past that.
  EXPECT_LT(elapsed, milliseconds(3) * kCalls);
}

// ALSA reports errors on standard error by default, hence the check for output. There is no skip
// for a build without ALSA, so the opener must return null there too.
TEST(ToneAlsa, ADeviceThatCannotOpenIsNullAndSilent) {
  for (const char* pcm : {"default", "hw:7,0", "no_such_pcm_name"}) {
    // With a sound card present "default" may well open, so it is tried just where there is none.
    if (std::string_view(pcm) == "default" && std::filesystem::exists("/dev/snd")) continue;
    std::unique_ptr<ToneDevice> device;
    const std::string output = OutputOf([&] { device = OpenAlsaTone(pcm); });
    EXPECT_EQ(device, nullptr) << pcm;
    EXPECT_EQ(output, "") << pcm;
  }
}

}  // namespace
}  // namespace horodial::posix
