#include "platform/posix/termios_serial_port.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "errors/failure.h"
#include "platform/posix/input_wait.h"
#include "platform/posix/serial_line_modes.h"
#include "platform/posix/serial_modem_lines.h"
#include "platform/posix/serial_output_drain.h"

namespace horodial::posix {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::uint8_t kSevenBits = 0x7F;

// POLLHUP or POLLERR: the line hung up or the adapter went away.
bool HungUp(int fd) {
  pollfd line{fd, POLLIN, 0};
  return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

TermiosSerialPort::TermiosSerialPort(std::string port1Path, std::string port2Path,
                                     SerialTimings timings)
    : paths_{std::move(port1Path), std::move(port2Path)}, timings_(timings) {}

void TermiosSerialPort::Open(int port) {
  if (IsOpen()) RaiseFailure(failure::kFileAlreadyOpen);
  const std::string& path = PathOf(port);
  SerialDevice device;
  if (const int error = device.Open(path); error != 0) Fail(OpenProblem(path, error));
  if (const int error = device.Claim(); error != 0) Fail(OpenProblem(path, error));
  SetUpLine(device, path);
  device_ = std::move(device);
  path_ = path;
  received_.clear();
  lastProblem_.clear();
}

const std::string& TermiosSerialPort::PathOf(int port) {
  if (port != 1 && port != 2) RaiseFailure(failure::kBadFileName);
  return paths_[port - 1];
}

void TermiosSerialPort::SetUpLine(const SerialDevice& device, const std::string& path) {
  if (const int error = ApplyLineModes(device.Fd()); error != 0) Fail(OpenProblem(path, error));
  // Whatever arrived before this program took the line is stale.
  ::tcflush(device.Fd(), TCIOFLUSH);
  const ModemLineResult lines = RaiseDtrLowerRts(device.Fd());
  if (lines.state == ModemLines::kFailed) Fail(LineProblem(path, lines.error));
  if (lines.state == ModemLines::kStuck) Fail(StuckLinesProblem(path));
  modemLines_ = lines.state == ModemLines::kReady;
}

void TermiosSerialPort::RequireOpen() const {
  if (!IsOpen()) RaiseFailure(failure::kBadFileNumber);
}

void TermiosSerialPort::Write(std::string_view bytes) {
  RequireOpen();
  SteadyClock::time_point lastProgress = SteadyClock::now();
  while (!bytes.empty()) {
    const ssize_t put = ::write(device_.Fd(), bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      lastProgress = SteadyClock::now();
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno != EAGAIN) Fail(LineProblem(path_, errno));
    WaitUntilWritable(lastProgress + timings_.writeStall);
  }
}

void TermiosSerialPort::WaitUntilWritable(SteadyClock::time_point deadline) {
  for (;;) {
    const Delay left = deadline - SteadyClock::now();
    if (left <= Delay::zero()) Fail(StalledProblem(path_));
    pollfd line{device_.Fd(), POLLOUT, 0};
    const int ready = ::poll(&line, 1, PollTimeoutMs(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) Fail(LineProblem(path_, errno));
    if ((line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) Fail(GoneProblem(path_));
    if ((line.revents & POLLOUT) != 0) return;
  }
}

std::size_t TermiosSerialPort::CharsWaiting() {
  RequireOpen();
  TakeFromKernel();
  return received_.size();
}

std::uint8_t TermiosSerialPort::ReadChar() {
  RequireOpen();
  if (received_.empty()) TakeFromKernel();
  if (received_.empty()) RaiseFailure(failure::kInputPastEnd);
  const std::uint8_t oldest = received_.front();
  received_.pop_front();
  return oldest;
}

void TermiosSerialPort::TakeFromKernel() {
  std::array<std::uint8_t, 4096> chunk{};
  for (;;) {
    const ssize_t got = ::read(device_.Fd(), chunk.data(), chunk.size());
    if (got > 0) {
      Keep(chunk.data(), static_cast<std::size_t>(got));
      continue;
    }
    // With VMIN 1 an empty line reads as EAGAIN; 0 bytes is a hang-up.
    if (got == 0) Fail(GoneProblem(path_));
    if (errno == EINTR) continue;
    if (errno == EAGAIN) break;
    Fail(LineProblem(path_, errno));
  }
  if (HungUp(device_.Fd())) Fail(GoneProblem(path_));
}

void TermiosSerialPort::Keep(const std::uint8_t* bytes, std::size_t count) {
  const std::size_t room = kReceiveCapacity - received_.size();
  const std::size_t kept = count < room ? count : room;
  // Where the device runs 8 bits (a pseudo-terminal, an adapter without a
  // 7-bit mode) the parity bit arrives as bit 7.
  for (std::size_t i = 0; i < kept; ++i) received_.push_back(bytes[i] & kSevenBits);
  if (kept < count) Fail(OverflowProblem(path_));
}

bool TermiosSerialPort::CarrierDetected() {
  return IsOpen() && modemLines_ && CarrierOn(device_.Fd());
}

void TermiosSerialPort::Close() {
  if (!IsOpen()) return;
  const int fd = device_.Fd();
  DrainOutput([fd] { return QueuedOutput(fd); }, timings_.drain);
  ::tcflush(fd, TCIOFLUSH);
  if (modemLines_) DropDtr(fd);
  device_.Release();
  modemLines_ = false;
  received_.clear();
}

void TermiosSerialPort::Fail(SerialProblem problem, const char* file, int line) {
  lastProblem_ = std::move(problem.text);
  RaiseFailure(problem.number, file, line);
}

}  // namespace horodial::posix
