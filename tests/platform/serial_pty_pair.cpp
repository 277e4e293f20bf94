/*
 * Plays the modem's side of a serial line through a pseudo-terminal and drives the port under test
 * from the other end. PtyPair keeps the master open and remembers the slave's name, which the port
 * then opens as its device; bytes go in through Offer and come back through Take. The free
 * functions poll the port's count of waiting characters until a deadline, so that tests need no
 * fixed sleeps.
 */
#include "serial_pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/posix/input_wait.h"

namespace horodial::posix::serial_test {

namespace {

// Sets what a port has to undo for itself: flow control, parity, line editing, echo and character
// translation. A port that forgot one of these would otherwise pass on a fresh pseudo-terminal by
// luck.
void LeaveUntidyModes(int slave) {
  termios modes{};
  ::tcgetattr(slave, &modes);
  modes.c_cflag |= CRTSCTS | CSTOPB | PARODD | CMSPAR;
  modes.c_cflag &= ~(CLOCAL | HUPCL);
  modes.c_iflag |= IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK | ICRNL | INLCR;
  modes.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
  modes.c_oflag |= OPOST | ONLCR;
  // With VMIN 0 and VTIME 5 a blocking read gives up after 5 tenths of a second and returns
  // nothing.
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 5;
  ::cfsetspeed(&modes, B38400);
  ::tcsetattr(slave, TCSANOW, &modes);
}

// A short pause for loops that wait on something without a descriptor.
void Pause() { ::poll(nullptr, 0, 1); }

// Removed by the process that made it only, not by forked children.
struct ScratchLockDir {
  ScratchLockDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "horodial-lock-XXXXXX");
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchLockDir() {
    std::error_code ignored;
    // A forked child inherits this object and may run its destructor on exit. Its getpid() differs
    // from owner, so the parent's folder stays.
    if (::getpid() == owner && !path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
  pid_t owner = ::getpid();
};

}  // namespace

// Made on the first call and removed when the process's static objects are destroyed. The path is
// empty if the folder could not be made.
const std::string& TestLockDir() {
  static const ScratchLockDir dir;
  return dir.path;
}

// Only a Failure is turned into a number; other exceptions pass through to the test.
FailureNumber FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure.number;
  }
  return 0;
}

Delay Since(SteadyClock::time_point start) { return SteadyClock::now() - start; }

bool Readable(int fd, Delay within) {
  pollfd wanted{fd, POLLIN, 0};
  return ::poll(&wanted, 1, PollTimeoutMs(within)) > 0 && (wanted.revents & POLLIN) != 0;
}

PtyPair::PtyPair() {
  int slave = -1;
  // On failure device_ stays empty, so Ready() is false and callers must ask it first.
  if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return;
  std::array<char, 128> name{};
  ::ptsname_r(master_, name.data(), name.size());
  device_ = name.data();
  // The modes outlast the close of the slave below because the open master keeps the pair alive.
  LeaveUntidyModes(slave);
  ::close(slave);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void PtyPair::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

std::size_t PtyPair::Offer(std::string_view bytes) const {
  const ssize_t put = ::write(master_, bytes.data(), bytes.size());
  // A full pseudo-terminal makes the non-blocking write return -1, which counts as 0 bytes taken;
  // the caller offers the rest again.
  return put > 0 ? static_cast<std::size_t>(put) : 0;
}

std::string PtyPair::Take(std::size_t count, Delay within) const {
  std::string got;
  const SteadyClock::time_point deadline = SteadyClock::now() + within;
  std::array<char, 4096> chunk{};
  while (got.size() < count) {
    const Delay left = deadline - SteadyClock::now();
    pollfd master{master_, POLLIN, 0};
    if (left <= Delay::zero() || ::poll(&master, 1, PollTimeoutMs(left)) <= 0) break;
    // Never reads past count: with 10 wanted and 4 in hand it asks for at most 6, and later bytes
    // stay for the next call.
    const ssize_t n = ::read(master_, chunk.data(), std::min(chunk.size(), count - got.size()));
    // Once the device is closed and drained, poll still reports the master but the read fails, so
    // the loop ends here before the deadline.
    if (n <= 0) break;
    got.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return got;
}

bool PtyPair::DeviceClosed(Delay within) const {
  pollfd master{master_, POLLIN, 0};
  // poll reports POLLHUP without being asked for it. Unread output also ends the poll, so take
  // that first.
  return ::poll(&master, 1, PollTimeoutMs(within)) > 0 && (master.revents & POLLHUP) != 0;
}

std::size_t SendWhileUnread(const PtyPair& pty, TermiosSerialPort& port, std::string_view bytes,
                            Delay within) {
  const SteadyClock::time_point deadline = SteadyClock::now() + within;
  std::size_t sent = 0;
  // Since(deadline) is negative until the deadline passes: 200 ms before it, the result is -200
  // ms.
  while (sent < bytes.size() && Since(deadline) < Delay::zero()) {
    sent += pty.Offer(bytes.substr(sent));
    // The port's reader makes room as it takes the characters in.
    pollfd master{pty.Master(), POLLOUT, 0};
    ::poll(&master, 1, 10);
    port.CharsWaiting();
  }
  // Even with no time left, WaitForChars counts once before it looks at the clock.
  return WaitForChars(port, bytes.size(), deadline - SteadyClock::now());
}

std::size_t WaitForChars(TermiosSerialPort& port, std::size_t count, Delay within) {
  const SteadyClock::time_point deadline = SteadyClock::now() + within;
  std::size_t waiting = port.CharsWaiting();
  while (waiting < count && Since(deadline) < Delay::zero()) {
    Pause();
    waiting = port.CharsWaiting();
  }
  return waiting;
}

std::string ReadAllWaiting(TermiosSerialPort& port) {
  std::string got;
  // The count is taken once, so characters that arrive during the loop are left for the next call.
  for (std::size_t n = port.CharsWaiting(); n > 0; --n) got += static_cast<char>(port.ReadChar());
  return got;
}

}  // namespace horodial::posix::serial_test
