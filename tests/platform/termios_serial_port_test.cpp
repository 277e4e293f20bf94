/*
 * Runs the port against a pseudo-terminal whose master side plays the modem, so bytes, hang-ups
 * and stalls can be produced without hardware. The fixture makes the pair first and hands its
 * device to the port; a test then opens the port, moves data from either end, and checks the
 * failure number, the problem text and the state left behind. Line modes, the output drain and the
 * permission advice are also tested on their own, without a port. Timed cases check an elapsed
 * span on the steady clock, with some slack above the limit.
 */
#include "platform/posix/termios_serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "platform/posix/serial_line_modes.h"
#include "platform/posix/serial_output_drain.h"
#include "platform/posix/serial_problems.h"
#include "platform/posix/uucp_lock.h"
#include "serial_pty_pair.h"

namespace horodial::posix {
namespace {

using namespace std::chrono_literals;
using namespace serial_test;

// Every byte value in turn and then 0 once more: a period of 257, prime to
// any read size, so a piece out of place or lost shows.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // Positions 255, 256, 257 and 258 hold 0xFF, 0, 0 and 1. A block shifted by 256 therefore no
  // longer matches, as it would with a period of 256.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 257);
  return bytes;
}

// What the program should see of bytes sent with the eighth bit set: 0xC1 becomes 0x41 and 0x80
// becomes 0. The argument is a copy, so the caller's bytes stay as they were.
std::string SevenBits(std::string bytes) {
  for (char& byte : bytes) byte = static_cast<char>(byte & 0x7F);
  return bytes;
}

// The device's exclusive mode (TIOCEXCL): 1 while someone holds it.
int ExclusiveMode(int fd) {
  // A failed ioctl gives -1, which matches neither 0 nor 1, so a bad descriptor cannot pass for a
  // free device.
  int exclusive = -1;
  return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 ? exclusive : -1;
}

class TermiosSerialPortTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so tests may use the pair without
  // checking it again.
  void SetUp() override { ASSERT_TRUE(pty_.Ready()); }

  // The assertion returns from this helper only. A test goes on after a failed opening, and its
  // later checks then fail as well.
  void OpenPort() {
    ASSERT_EQ(FailureOf([&] { port_.Open(1); }), 0) << port_.LastProblem();
  }

  // Must be declared before the port: the port's initializer asks it for the device name, and the
  // reverse order of destruction closes the port while the master is still there.
  PtyPair pty_;
  // Port 1 is the pseudo-terminal and port 2 a path that does not exist, so opening port 2 cannot
  // succeed by accident.
  TermiosSerialPort port_{pty_.Device(), "/nonexistent/ttyS1", kQuickTimings, CarrierSource::kAuto,
                          kNoSysfs,      TestLockDir()};
};

// --- Line modes -------------------------------------------------------------

struct ModeCase {
  const char* name;
  // A pointer to member lets one table cover the control, input, local and output flags.
  tcflag_t termios::*field;
  // Only the bits in the mask are compared, and they must equal the wanted value exactly. A wanted
  // value of 0 means that all of them are clear.
  tcflag_t mask;
  tcflag_t want;
  bool ptyKeeps;  // a pseudo-terminal always runs 8 bits without parity
};

// Even parity shows as PARENB set with PARODD clear; CMSPAR must be clear too, since it would turn
// the parity bit into a constant mark or space.
constexpr ModeCase kModeCases[] = {
    {"7 data bits", &termios::c_cflag, CSIZE, CS7, false},
    {"parity on", &termios::c_cflag, PARENB, PARENB, false},
    {"even parity", &termios::c_cflag, PARODD | CMSPAR, 0, true},
    {"one stop bit", &termios::c_cflag, CSTOPB, 0, true},
    {"carrier ignored", &termios::c_cflag, CLOCAL, CLOCAL, true},
    {"receiver on", &termios::c_cflag, CREAD, CREAD, true},
    {"hang up on close", &termios::c_cflag, HUPCL, HUPCL, true},
    {"no hardware flow control", &termios::c_cflag, CRTSCTS, 0, true},
    {"no software flow control", &termios::c_iflag, IXON | IXOFF | IXANY, 0, true},
    {"bad parity kept, unmarked", &termios::c_iflag, INPCK | IGNPAR | PARMRK, 0, true},
    {"no input translation", &termios::c_iflag, ICRNL | INLCR | IGNCR, 0, true},
    {"raw input, no echo", &termios::c_lflag, ICANON | ECHO | ISIG | IEXTEN, 0, true},
    {"output as it is", &termios::c_oflag, OPOST, 0, true},
};

void ExpectLineModes(const termios& modes, bool onPty) {
  for (const ModeCase& mode : kModeCases) {
    // On a pseudo-terminal, the data bits and the parity enable read back differently from what
    // was set, so those two rows are left out there.
    if (onPty && !mode.ptyKeeps) continue;
    EXPECT_EQ(modes.*mode.field & mode.mask, mode.want) << mode.name;
  }
  EXPECT_EQ(::cfgetispeed(&modes), B1200);
  EXPECT_EQ(::cfgetospeed(&modes), B1200);
  // With these two values a blocking read returns as soon as one byte is there, and no timer runs.
  EXPECT_EQ(modes.c_cc[VMIN], 1);
  EXPECT_EQ(modes.c_cc[VTIME], 0);
}

TEST(TermiosSerialLineModesTest, SetWhateverTheStartingModes) {
  // Starting from all zeros shows that the wanted bits get set; starting from all ones shows that
  // the unwanted ones get cleared. Either start alone would miss half the mistakes.
  for (const int start : {0x00, 0xFF}) {
    SCOPED_TRACE(start);
    termios modes;
    std::memset(&modes, start, sizeof modes);
    MakeLineModes(modes);
    ExpectLineModes(modes, false);
  }
}

// ACTS's line: 8 data bits, no parity, the rest as for 7E1.
TEST(TermiosSerialLineModesTest, EightBitsWithoutParityForACTS) {
  termios modes;
  // All ones is the harder start here: CS8 is all the CSIZE bits, but parity and the second stop
  // bit have to be cleared.
  std::memset(&modes, 0xFF, sizeof modes);
  MakeLineModes(modes, LineFormat::k8N1);
  EXPECT_EQ(modes.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(modes.c_cflag & (PARENB | PARODD | CMSPAR | CSTOPB), 0U);
  EXPECT_EQ(modes.c_cflag & (CLOCAL | CREAD | HUPCL),
            static_cast<tcflag_t>(CLOCAL | CREAD | HUPCL));
  EXPECT_EQ(::cfgetispeed(&modes), B1200);
}

TEST_F(TermiosSerialPortTest, OpenPutsTheModesOnTheDevice) {
  OpenPort();
  termios modes{};
  // The modes are read back from the kernel through the port's own descriptor, so this checks what
  // took effect and not just what was asked for.
  ASSERT_EQ(::tcgetattr(port_.DeviceFd(), &modes), 0);
  ExpectLineModes(modes, true);
}

// --- Data both ways ---------------------------------------------------------

TEST_F(TermiosSerialPortTest, WrittenBytesArriveUnchanged) {
  OpenPort();
  // More than the pseudo-terminal holds, so the write has to wait for room.
  const std::string bytes = Pattern(40000);
  std::string got;
  // The master has to be read while Write runs, or the write would stall once the pseudo-terminal
  // is full. The string may be looked at only after the join.
  std::thread modem([&] { got = pty_.Take(bytes.size(), 3s); });
  EXPECT_EQ(FailureOf([&] { port_.Write(bytes); }), 0) << port_.LastProblem();
  modem.join();
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(got == bytes);
}

TEST_F(TermiosSerialPortTest, ReceivedBytesArriveInOrderAsSevenBits) {
  // Carriage return, line feed, XON, XOFF, Ctrl-C, Ctrl-Z and Delete would
  // be changed or swallowed by a line left in terminal modes.
  const std::string bytes("\x41\xC1\x0D\x0A\x11\x13\x03\x7F\xFF\x80\x00\x1A", 12);
  OpenPort();
  // An empty store promises no arrival, and one with something in it answers zero. Reading
  // everything brings back the first answer.
  EXPECT_EQ(port_.NextArrivalIn(), kNoDeadline);
  ASSERT_EQ(SendWhileUnread(pty_, port_, bytes), bytes.size());
  EXPECT_EQ(port_.NextArrivalIn(), Delay::zero());
  EXPECT_EQ(ReadAllWaiting(port_), SevenBits(bytes));
  EXPECT_EQ(port_.NextArrivalIn(), kNoDeadline);
}

TEST_F(TermiosSerialPortTest, KeepsMoreThanTheKernelHoldsWhileUnread) {
  // The bytes are all sent before the program reads any, so the port itself has to collect them as
  // they come.
  const std::string bytes = Pattern(40000);
  OpenPort();
  ASSERT_EQ(SendWhileUnread(pty_, port_, bytes), bytes.size());
  EXPECT_TRUE(ReadAllWaiting(port_) == SevenBits(bytes));
}

// Offers the bytes from the modem's side until the master takes no more
// for a while; the number taken.
std::size_t OfferUntilHeldBack(const PtyPair& pty, std::string_view bytes) {
  std::size_t sent = 0;
  // Gives up after 20 refusals in a row, about 200 ms at 10 ms each. Any progress starts the count
  // again, so a slow reader is not taken for a full one.
  for (int idle = 0; idle < 20 && sent < bytes.size();) {
    const std::size_t put = pty.Offer(bytes.substr(sent));
    sent += put;
    idle = put > 0 ? 0 : idle + 1;
    ::poll(nullptr, 0, 10);
  }
  return sent;
}

TEST_F(TermiosSerialPortTest, AFullStoreHoldsTheRestBackInTheDeviceWithoutLoss) {
  const std::size_t capacity = TermiosSerialPort::kReceiveCapacity;
  // Three times the store, so that the store and the device's own buffers together cannot take it
  // all.
  const std::string bytes = Pattern(capacity * 3);
  OpenPort();
  const std::size_t taken = OfferUntilHeldBack(pty_, bytes);
  // The store is full and the device holds the rest; nothing is lost.
  EXPECT_LT(taken, bytes.size());
  EXPECT_EQ(WaitForChars(port_, capacity), capacity);
  std::string got;
  std::size_t sent = taken;
  // The assertion inside leaves only the lambda, and FailureOf would still answer 0. The
  // comparison of the bytes after it catches an early end.
  const FailureNumber failure = FailureOf([&] {
    const SteadyClock::time_point deadline = SteadyClock::now() + 10s;
    while (got.size() < bytes.size() && SteadyClock::now() < deadline) {
      // Each read makes room, so the remainder is offered again on every round. Once all is sent
      // the piece is empty and the loop just collects the rest.
      sent += pty_.Offer(std::string_view(bytes).substr(sent));
      ASSERT_LE(port_.CharsWaiting(), capacity);
      got += ReadAllWaiting(port_);
      if (port_.CharsWaiting() == 0) ::poll(nullptr, 0, 1);
    }
  });
  EXPECT_EQ(failure, 0);
  EXPECT_TRUE(got == SevenBits(bytes)) << got.size() << " of " << bytes.size();
}

// --- Opening ----------------------------------------------------------------

TEST_F(TermiosSerialPortTest, ASecondPortOnTheSameDeviceIsRefused) {
  OpenPort();
  // Both of its ports name the busy device, and it is a separate object in the same process, so
  // the refusal cannot rest on the first object's own state.
  TermiosSerialPort other(pty_.Device(), pty_.Device(), kQuickTimings, CarrierSource::kAuto,
                          kNoSysfs, TestLockDir());
  EXPECT_EQ(FailureOf([&] { other.Open(1); }), failure::kDeviceUnavailable);
  EXPECT_NE(other.LastProblem().find("in use by another program"), std::string::npos)
      << other.LastProblem();
  EXPECT_FALSE(other.IsOpen());
  EXPECT_EQ(other.PollFd(), -1);
  // The first keeps the line to itself.
  ASSERT_EQ(SendWhileUnread(pty_, port_, "OK\r"), 3u);
  EXPECT_EQ(ReadAllWaiting(port_), "OK\r");
}

TEST_F(TermiosSerialPortTest, ADeviceInExclusiveUseElsewhereIsRefused) {
  // Another program that takes the exclusive mode but no lock. Root may
  // still open the device; anyone else is refused by the kernel.
  const int other = ::open(pty_.Device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
  EXPECT_EQ(FailureOf([&] { port_.Open(1); }), failure::kDeviceUnavailable);
  EXPECT_NE(port_.LastProblem().find("in use by another program"), std::string::npos)
      << port_.LastProblem();
  // The refused opening must not have cleared the exclusive mode, which belongs to the
  // descriptor's holder and not to this port.
  EXPECT_EQ(ExclusiveMode(other), 1);
  ::ioctl(other, TIOCNXCL);
  ::close(other);
  // The same port object opens once the holder is gone, so the failed attempt left nothing behind
  // that blocks it.
  OpenPort();
}

TEST_F(TermiosSerialPortTest, OpeningAnOpenPortGives55AndKeepsTheLine) {
  OpenPort();
  const int fd = port_.DeviceFd();
  EXPECT_EQ(FailureOf([&] { port_.Open(1); }), failure::kFileAlreadyOpen);
  // The open line is checked before the path: port 2's device does not exist and would otherwise
  // give kDeviceUnavailable.
  EXPECT_EQ(FailureOf([&] { port_.Open(2); }), failure::kFileAlreadyOpen);
  EXPECT_EQ(port_.DeviceFd(), fd);
  EXPECT_EQ(FailureOf([&] { port_.Write("AT\r"); }), 0);
  EXPECT_EQ(pty_.Take(3, 1s), "AT\r");
}

TEST(TermiosSerialOpenTest, UnsuitableDevicesGive68) {
  namespace fs = std::filesystem;
  // mkdtemp writes the final name over the X's in place, so the string must be a writable copy.
  std::string dir = (fs::temp_directory_path() / "horodial-serial-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string file = dir + "/plain";
  ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600));
  // In order: a missing name, a path through a plain file, a directory, a plain file, and a
  // character device that is not a terminal. The last can be opened, so opening alone does not
  // make a device suitable.
  const std::string paths[] = {dir + "/absent", file + "/below", dir, file, "/dev/null"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TermiosSerialPort port(path, path, kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                           TestLockDir());
    EXPECT_EQ(FailureOf([&] { port.Open(2); }), failure::kDeviceUnavailable);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.PollFd(), -1);
    // rfind with position 0 tests the start of the text: the message has to begin with the path.
    EXPECT_EQ(port.LastProblem().rfind(path + ": ", 0), 0u) << port.LastProblem();
  }
  fs::remove_all(dir);
}

TEST_F(TermiosSerialPortTest, OnlyPortsOneAndTwoOpen) {
  for (const int port : {0, 3, -1}) {
    EXPECT_EQ(FailureOf([&] { port_.Open(port); }), failure::kBadFileName) << port;
    EXPECT_FALSE(port_.IsOpen()) << port;
  }
}

// --- Closed lines and modem lines -------------------------------------------

TEST_F(TermiosSerialPortTest, ALineThatIsNotOpenGives52) {
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"Write", [&] { port_.Write("ATZ\r"); }},
      {"CharsWaiting", [&] { port_.CharsWaiting(); }},
      {"ReadChar", [&] { port_.ReadChar(); }},
  };
  // The first round uses a port that was never opened and the second one that was opened and
  // closed; both must answer alike.
  for (const bool openedBefore : {false, true}) {
    if (openedBefore) {
      OpenPort();
      port_.Close();
    }
    for (const auto& [name, call] : calls) {
      EXPECT_EQ(FailureOf(call), failure::kBadFileNumber) << name << " opened " << openedBefore;
    }
    // Asking for the carrier or closing again does not fail on a closed line, unlike the three
    // calls above.
    EXPECT_FALSE(port_.CarrierDetected());
    EXPECT_EQ(port_.PollFd(), -1);
    EXPECT_EQ(FailureOf([&] { port_.Close(); }), 0);
  }
}

TEST_F(TermiosSerialPortTest, APseudoTerminalHasNoCarrier) {
  OpenPort();
  // Starts as true, so the false below can only come from the call.
  bool carrier = true;
  EXPECT_EQ(FailureOf([&] { carrier = port_.CarrierDetected(); }), 0);
  EXPECT_FALSE(carrier);
}

// --- The far end going away -------------------------------------------------

TEST(TermiosSerialGoneTest, TheLineGoingAwayGivesADeviceFaultPromptly) {
  const std::pair<const char*, std::function<void(TermiosSerialPort&)>> calls[] = {
      {"Write", [](TermiosSerialPort& port) { port.Write("ATDT\r"); }},
      // The reader meets the hang-up first and makes the poll descriptor
      // readable for the program to come and take it.
      {"CharsWaiting",
       [](TermiosSerialPort& port) {
         // CharsWaiting reports the fault only once the reader has met the hang-up, so the test
         // waits for the descriptor first. Calling at once would be a race.
         EXPECT_TRUE(Readable(port.PollFd(), 1s));
         port.CharsWaiting();
       }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    TermiosSerialPort port(pty.Device(), pty.Device(), kQuickTimings, CarrierSource::kAuto,
                           kNoSysfs, TestLockDir());
    ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
    pty.CloseMaster();
    const SteadyClock::time_point start = SteadyClock::now();
    // The call is captured under a new name because a structured binding cannot be captured
    // directly before C++20.
    EXPECT_EQ(FailureOf([&, &use = call] { use(port); }), failure::kDeviceFault);
    EXPECT_NE(port.LastProblem(), "");
    port.Close();
    // The span includes Close, which must not wait for output that a vanished far end will never
    // take.
    EXPECT_LT(Since(start), 1s);
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST_F(TermiosSerialPortTest, OutputThatStandsStillGivesATimeout) {
  OpenPort();
  // The modem reads nothing: more than the pseudo-terminal holds stays put.
  const SteadyClock::time_point start = SteadyClock::now();
  // 64 KiB is more than the buffers take with nobody reading, so the write makes some progress and
  // then stands still.
  EXPECT_EQ(FailureOf([&] { port_.Write(Pattern(64 * 1024)); }), failure::kDeviceTimeout);
  // The clock starts before Write, so the whole stall limit must lie within the span. The 500 ms
  // above it leaves room for the part that did go out.
  EXPECT_GE(Since(start), kQuickTimings.writeStall);
  EXPECT_LT(Since(start), kQuickTimings.writeStall + 500ms);
}

// --- Closing ----------------------------------------------------------------

TEST(TermiosSerialCloseTest, ClosingWithOutputPendingKeepsToItsDeadline) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ready());
  // The default timings, unlike the quick ones elsewhere, so the drain limit a port gets by
  // default is the one measured.
  const SerialTimings timings;
  TermiosSerialPort port(pty.Device(), pty.Device(), timings, CarrierSource::kAuto, kNoSysfs,
                         TestLockDir());
  ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
  // The write itself must succeed. The test does not read these bytes before closing, so the queue
  // cannot empty and Close has to stop at its limit.
  ASSERT_EQ(FailureOf([&] { port.Write(Pattern(8192)); }), 0);
  const SteadyClock::time_point start = SteadyClock::now();
  port.Close();
  EXPECT_LT(Since(start), timings.drain + 250ms);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(pty.DeviceClosed(1s));
}

TEST_F(TermiosSerialPortTest, GivingUpTheLineLetsTheNextUserIn) {
  const std::pair<const char*, std::function<void(std::optional<TermiosSerialPort>&)>> endings[] = {
      {"Close", [](std::optional<TermiosSerialPort>& port) { port->Close(); }},
      {"destructor", [](std::optional<TermiosSerialPort>& port) { port.reset(); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    // An optional lets the second case destroy the port in the middle of the test, while the first
    // only closes it and keeps the object.
    std::optional<TermiosSerialPort> first(std::in_place, pty_.Device(), "", kQuickTimings,
                                           CarrierSource::kAuto, kNoSysfs, TestLockDir());
    ASSERT_EQ(FailureOf([&] { first->Open(1); }), 0) << first->LastProblem();
    EXPECT_EQ(ExclusiveMode(first->DeviceFd()), 1);
    const std::string lockPath = TestLockDir() + "/" + LockFileName(pty_.Device());
    EXPECT_TRUE(std::filesystem::exists(lockPath));
    end(first);
    EXPECT_FALSE(std::filesystem::exists(lockPath));
    EXPECT_TRUE(pty_.DeviceClosed(1s));
    // Without TIOCNXCL the kernel would keep the device exclusive (and
    // refuse everyone but root) for as long as the far end stays open.
    const int fd = ::open(pty_.Device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // The master is still open here, so a leftover exclusive mode would show on this new
    // descriptor.
    EXPECT_EQ(ExclusiveMode(fd), 0);
    ::close(fd);
    TermiosSerialPort next(pty_.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                           TestLockDir());
    EXPECT_EQ(FailureOf([&] { next.Open(1); }), 0) << next.LastProblem();
    EXPECT_EQ(next.LastProblem(), "");
  }
}

// --- Pending output ---------------------------------------------------------

TEST(TermiosSerialDrainTest, WaitsUntilTheQueueIsEmptyOrTheLimitIsUp) {
  // The bounds are on the time DrainOutput takes: not below the first, and under the second.
  struct Case {
    const char* name;
    std::vector<int> queue;  // the answers, the last one repeated
    Delay limit;
    Delay atLeast;
    Delay below;
  };
  const Case cases[] = {
      {"empty at once", {0}, 1s, 0ms, 50ms},
      {"unknown", {-1}, 1s, 0ms, 50ms},
      // 3 + 2 + 1 characters at 1200 bit/s: 50 ms.
      {"empties", {3, 2, 1, 0}, 1s, 45ms, 500ms},
      {"never empties", {4000}, 150ms, 150ms, 400ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t asked = 0;
    // Answers in turn and then stays on the last one. The count goes up with every question, also
    // after the list has run out.
    const auto queued = [&] { return c.queue[std::min(asked++, c.queue.size() - 1)]; };
    const SteadyClock::time_point start = SteadyClock::now();
    DrainOutput(queued, c.limit);
    EXPECT_GE(Since(start), c.atLeast);
    EXPECT_LT(Since(start), c.below);
    // For 3, 2, 1, 0 the drain must ask exactly four times: stopping early gives fewer, and asking
    // on after the 0 gives more. A one-entry list says nothing about the count, since its answer
    // may be repeated.
    if (c.queue.size() > 1) {
      EXPECT_EQ(asked, c.queue.size());
    }
  }
}

// --- What the user is told --------------------------------------------------

// A group with a name other than root's, or none.
std::optional<gid_t> NamedGroup() {
  // The lookup returns a pointer into storage that the next lookup may overwrite, so only the
  // number is handed on.
  if (const group* dialout = ::getgrnam("dialout")) return dialout->gr_gid;
  if (::getgid() != 0 && ::getgrgid(::getgid()) != nullptr) return ::getgid();
  return std::nullopt;
}

// A group id that has no name.
gid_t NamelessGroup() {
  // Counts up from here to the first number without an entry in the group database.
  gid_t gid = 54321;
  while (::getgrgid(gid) != nullptr) ++gid;
  return gid;
}

TEST(TermiosSerialProblemTest, PermissionDeniedNamesTheGroupThatWouldHelp) {
  const std::optional<gid_t> named = NamedGroup();
  if (!named) GTEST_SKIP() << "no named group to give the file";
  // Copied into a string at once, because the later group lookups may reuse the storage behind
  // gr_name.
  const std::string groupName = ::getgrgid(*named)->gr_name;
  std::string path = (std::filesystem::temp_directory_path() / "horodial-tty-XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct Case {
    mode_t mode;
    gid_t gid;
    bool namesGroup;
  };
  // The group is worth naming only if it may use the file and has a name. Mode 0660 meets the
  // first condition and 0600 does not; the nameless group fails the second.
  const Case cases[] = {
      {0660, *named, true}, {0600, *named, false}, {0660, NamelessGroup(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << " gid " << std::dec << c.gid);
    // A user ID of -1 leaves the owner unchanged. Without the right to give the file to that
    // group, the test is skipped, not failed.
    if (::chown(path.c_str(), static_cast<uid_t>(-1), c.gid) != 0) {
      ::unlink(path.c_str());
      GTEST_SKIP() << "cannot give the file to group " << c.gid;
    }
    ::chmod(path.c_str(), c.mode);
    // The error number is passed in, so no opening has to be refused and the test gives the same
    // result as root.
    const SerialProblem problem = OpenProblem(path, EACCES);
    EXPECT_EQ(problem.number, failure::kPermissionDenied);
    EXPECT_EQ(problem.text.rfind(path + ": permission denied; ", 0), 0u) << problem.text;
    const std::string advice = "the " + groupName + " group (sudo usermod -aG " + groupName;
    // Compares two truth values, so the advice must be absent in the last two cases just as it
    // must be present in the first.
    EXPECT_EQ(problem.text.find(advice) != std::string::npos, c.namesGroup) << problem.text;
  }
  ::unlink(path.c_str());
}

}  // namespace
}  // namespace horodial::posix
