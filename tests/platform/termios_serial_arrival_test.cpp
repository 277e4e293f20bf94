// The serial port's reader thread: arrival stamps, the poll descriptor, and
// device errors met while the program was elsewhere.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "base/failure.h"
#include "platform/posix/input_wait.h"
#include "platform/posix/serial_problems.h"
#include "platform/posix/termios_serial_port.h"
#include "serial_pty_pair.h"

namespace horodial::posix {
namespace {

using namespace serial_test;

// Every test here starts with the port already open on a fresh pseudo-terminal, and plays the
// modem by offering text from the master's side.
class TermiosSerialArrivalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.Ready());
    ASSERT_EQ(FailureOf([&] { port_.Open(1); }), 0) << port_.LastProblem();
  }

  // Declared before the port because the port's initialiser asks it for the device name; it is
  // also destroyed after the port.
  PtyPair pty_;
  TermiosSerialPort port_{pty_.Device(),        "",       kQuickTimings,
                          CarrierSource::kAuto, kNoSysfs, TestLockDir()};
};

TEST_F(TermiosSerialArrivalTest, AgeOfALineReadLateCountsFromItsArrival) {
  EXPECT_EQ(port_.LastReadAge(), Delay::zero());
  const std::string line = "CONNECT 1200\r\n";
  ASSERT_EQ(pty_.Offer(line), line.size());
  // The characters must have reached the port before the sleep starts, otherwise the 300 ms lower
  // bound on their age would not be certain.
  ASSERT_EQ(WaitForChars(port_, line.size()), line.size());
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(ReadAllWaiting(port_), line);
  const Delay age = port_.LastReadAge();
  EXPECT_GE(age, 300ms);
  // An age counted from the read would be close to zero and fail the lower bound; the upper one
  // leaves 100 ms for scheduling delays.
  EXPECT_LT(age, 400ms);
  // Still known, and still growing, once the line is closed.
  port_.Close();
  EXPECT_GE(port_.LastReadAge(), age);
}

TEST_F(TermiosSerialArrivalTest, ACharacterArrivingWhileTheProgramIsBlockedKeepsItsTime) {
  std::thread modem([&] {
    std::this_thread::sleep_for(400ms);
    pty_.Offer("*");
  });
  // The program's thread is busy elsewhere for a second, reading nothing.
  std::this_thread::sleep_for(1s);
  modem.join();
  EXPECT_EQ(port_.ReadChar(), '*');
  // Arrived about 600 ms ago: not when it was read, not when the block began.
  EXPECT_GE(port_.LastReadAge(), 500ms);
  // The star comes at 400 ms and is read at about 1 s. A stamp taken at the read would give about
  // 0 ms, and one from the start of the block about 1000 ms, so both fall outside the window of
  // 500 to 900 ms.
  EXPECT_LT(port_.LastReadAge(), 900ms);
}

TEST_F(TermiosSerialArrivalTest, PollDescriptorIsReadableJustWhileCharactersWait) {
  EXPECT_FALSE(Readable(port_.PollFd(), 200ms));
  EXPECT_EQ(port_.NextArrivalIn(), kNoDeadline);
  // Nothing is written to either pipe, so only the port's descriptor can end the wait before its 5
  // s limit.
  int keys[2];
  int wake[2];
  ASSERT_EQ(::pipe(keys), 0);
  ASSERT_EQ(::pipe(wake), 0);
  SteadyClock::time_point sent;
  std::thread modem([&] {
    std::this_thread::sleep_for(100ms);
    sent = SteadyClock::now();
    pty_.Offer("K");
  });
  // As the program's waiter sleeps: keys, signals and the line.
  WaitForInput(keys[0], wake[0], 5s, port_.PollFd());
  // Taken before the join, so that the time spent waiting for the thread to finish is not counted
  // as waking delay. The join must still come before the comparison, because the other thread
  // writes the sending time.
  const SteadyClock::time_point woke = SteadyClock::now();
  modem.join();
  EXPECT_LT(woke - sent, 100ms);
  EXPECT_EQ(port_.NextArrivalIn(), Delay::zero());
  EXPECT_EQ(port_.ReadChar(), 'K');
  // Reading the last character has to clear the descriptor; if it stayed readable, a program
  // waiting on it would wake again at once with nothing to read.
  EXPECT_FALSE(Readable(port_.PollFd(), 0ms));
  EXPECT_EQ(port_.NextArrivalIn(), kNoDeadline);
  for (const int fd : {keys[0], keys[1], wake[0], wake[1]}) ::close(fd);
}

// Counts the processor time of all threads in the process, so the reader's work shows up even
// though the test's own thread does the measuring.
double CpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST_F(TermiosSerialArrivalTest, TheReaderSleepsWhileNothingComes) {
  // The idle case must run first, since closing the master cannot be undone for the second.
  for (const bool lineGone : {false, true}) {
    SCOPED_TRACE(lineGone ? "line gone" : "idle line");
    if (lineGone) {
      pty_.CloseMaster();
      // Waits until the loss has been noticed, so the measurement covers the reader's behaviour
      // afterwards. A hung-up descriptor keeps reporting itself ready, and a loop that went on
      // polling it would spin.
      ASSERT_TRUE(Readable(port_.PollFd(), 1s));
    }
    const double before = CpuSeconds();
    std::this_thread::sleep_for(300ms);
    // This allows a tenth of one processor over the 300 ms; a spinning thread would use nearly all
    // of it, about 0.3 s.
    EXPECT_LT(CpuSeconds() - before, 0.03);
  }
}

TEST(TermiosSerialGoneTest, ThePeerClosingMidReadGives25OnTheNextCall) {
  // Whichever of these calls comes first after the loss must report it, so each gets its own pair
  // and port.
  const std::pair<const char*, std::function<void(TermiosSerialPort&)>> calls[] = {
      {"CharsWaiting", [](TermiosSerialPort& port) { port.CharsWaiting(); }},
      {"ReadChar", [](TermiosSerialPort& port) { port.ReadChar(); }},
      {"Write", [](TermiosSerialPort& port) { port.Write("AT\r"); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    TermiosSerialPort port(pty.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                           TestLockDir());
    ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
    ASSERT_EQ(pty.Offer("CONN"), 4u);
    ASSERT_EQ(WaitForChars(port, 4), 4u);
    EXPECT_EQ(ReadAllWaiting(port), "CONN");
    pty.CloseMaster();
    // Met by the reader; the program is woken to come and take it.
    EXPECT_TRUE(Readable(port.PollFd(), 1s));
    // The init-capture gives the structured binding an ordinary name, as lambdas could not capture
    // such bindings directly before C++20.
    EXPECT_EQ(FailureOf([&, &use = call] { use(port); }), failure::kDeviceFault);
    EXPECT_EQ(port.LastProblem(), GoneProblem(pty.Device()).text);
    // The line stays gone.
    EXPECT_EQ(FailureOf([&] { port.CharsWaiting(); }), failure::kDeviceFault);
    // Closing must work on a line that is already gone and leave the port closed.
    port.Close();
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST(TermiosSerialGoneTest, ReopeningADeviceThatWentAwaySaysItWasUnplugged) {
  namespace fs = std::filesystem;
  // The template is kept in a mutable string because mkdtemp writes the final name over its X
  // characters.
  std::string dir = (fs::temp_directory_path() / "horodial-gone-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  // As udev names an adapter: a link that goes when the adapter does.
  const std::string device = dir + "/ttyUSB0";
  for (const bool programSawIt : {true, false}) {
    SCOPED_TRACE(programSawIt ? "failure seen" : "closed unseen");
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    // Made anew in each round, because the link is removed below to imitate the adapter's
    // disappearance.
    ASSERT_EQ(::symlink(pty.Device().c_str(), device.c_str()), 0);
    // The second port names a path that is never created, which gives the last check a device that
    // was missing from the start.
    TermiosSerialPort port(device, dir + "/never", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                           TestLockDir());
    ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
    pty.CloseMaster();
    // Without this wait the port could be closed before the loss was noticed, and the round in
    // which no call reports the failure would have nothing to remember.
    ASSERT_TRUE(Readable(port.PollFd(), 1s));
    if (programSawIt) {
      EXPECT_EQ(FailureOf([&] { port.CharsWaiting(); }), failure::kDeviceFault);
    }
    port.Close();
    ::unlink(device.c_str());
    EXPECT_EQ(FailureOf([&] { port.Open(1); }), failure::kDeviceUnavailable);
    // A result of 0 from rfind with start position 0 means that the message begins with this text.
    EXPECT_EQ(port.LastProblem().rfind("the serial device went away: unplugged?", 0), 0u)
        << port.LastProblem();
    EXPECT_NE(port.LastProblem().find(device), std::string::npos) << port.LastProblem();
    // A device that was never there is still just misnamed.
    EXPECT_EQ(FailureOf([&] { port.Open(2); }), failure::kDeviceUnavailable);
    EXPECT_NE(port.LastProblem().find("no such serial port"), std::string::npos)
        << port.LastProblem();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace horodial::posix
