/*
 * Opens, runs and closes a modem line on a tty device. Opening takes the lock file, claims the
 * device, sets the line up and starts the receiver; only then do the members take the device over
 * and the port count as open. Writes go straight to the descriptor, while reads and answers to the
 * hang-up come from the receiver's queue. Whether the line has modem lines decides how carrier is
 * judged and how a call is ended: by dropping DTR, or by an escape and hang-up command. Device
 * problems go through one function that keeps their text and raises the failure.
 */
#include "platform/posix/termios_serial_port.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "base/failure.h"
#include "platform/posix/closing_hang_up.h"
#include "platform/posix/input_wait.h"
#include "platform/posix/result_lines.h"
#include "platform/posix/serial_line_modes.h"
#include "platform/posix/serial_output_drain.h"
#include "platform/posix/serial_overruns.h"
#include "platform/posix/signal_guard.h"

namespace horodial::posix {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Only these three times follow the port's settings; the others keep the hang-up's defaults.
HangUpTimings EscapeTimingsOf(const SerialTimings& timings) {
  HangUpTimings escape = kHangUpTimings;
  escape.guard = timings.escapeGuard;
  escape.escapeAnswer = timings.escapeAnswer;
  escape.hangUpAnswer = timings.hangUpAnswer;
  return escape;
}

}  // namespace

TermiosSerialPort::TermiosSerialPort(std::string port1Path, std::string port2Path,
                                     SerialTimings timings, CarrierSource carrier,
                                     std::string sysfsRoot, std::string lockDir,
                                     std::unique_ptr<ModemControl> lines)
    : paths_{std::move(port1Path), std::move(port2Path)},
      timings_(timings),
      lockDir_(std::move(lockDir)),
      lines_(std::move(lines)),
      carrier_(carrier),
      latency_(std::move(sysfsRoot)) {}

void TermiosSerialPort::Open(int port) {
  if (IsOpen()) RaiseFailure(failure::kFileAlreadyOpen);
  OpenPath(PathOf(port));
}

void TermiosSerialPort::OpenDevice(const std::string& path) {
  if (IsOpen()) RaiseFailure(failure::kFileAlreadyOpen);
  if (gate_ == nullptr) return OpenPath(path);
  const DeviceCheck check = gate_(path);
  if (check.kind != DeviceKind::kSerialPort) Fail(NotASerialPortProblem(path));
  OpenPath(check.path);
}

// Lock and device stay in locals until nothing more can fail here, so a failed open leaves
// IsOpen() false and a later attempt can start afresh.
void TermiosSerialPort::OpenPath(const std::string& path) {
  UucpLock lock = TakeLock(path);  // given up again if the rest fails
  SerialDevice device;
  if (const int error = device.Open(path); error != 0) Fail(OpenFailure(path, error));
  if (const int error = device.Claim(); error != 0) Fail(OpenFailure(path, error));
  SetUpLine(device, path);
  carrier_.Opened(modemLines_);
  // Started after the line is set up and flushed and the carrier knows of the modem lines, because
  // its callback uses both carrier_ and modemLines_.
  StartReceiver(device, path);
  lock_ = std::move(lock);
  device_ = std::move(device);
  path_ = path;
  SignalGuard::SetEmergencyHangUp(device_.Fd(), modemLines_, timings_.escapeGuard);
  latency_.Lower(path);
  lastProblem_.clear();
  wentAway_.clear();
}

const std::string& TermiosSerialPort::PathOf(int port) {
  if (port != 1 && port != 2) RaiseFailure(failure::kBadFileName);
  return paths_[port - 1];
}

SerialProblem TermiosSerialPort::OpenFailure(const std::string& path, int error) const {
  // A device that vanished while open gets its own wording when it cannot be opened again; the
  // remembered path is forgotten at the next successful open.
  return path == wentAway_ ? ReopenProblem(path, error) : OpenProblem(path, error);
}

// A lock directory that is missing or not writable for this user leaves
// the flock and the exclusive mode to keep the device, with a notice.
UucpLock TermiosSerialPort::TakeLock(const std::string& path) {
  UucpLock lock;
  const LockAttempt attempt = lock.Take(lockDir_, path);
  if (attempt.outcome == LockOutcome::kBusy)
    Fail(LockedProblem(path, attempt.lockPath, attempt.owner));
  // Keeps the first notice only, so repeated opens do not pile them up.
  if (attempt.outcome == LockOutcome::kNotUsed && lockNotice_.empty()) {
    lockNotice_ = NoLockNotice(attempt.lockPath, attempt.why);
  }
  return lock;
}

std::vector<std::string> TermiosSerialPort::Notices() const {
  std::vector<std::string> notices;
  if (!lockNotice_.empty()) notices.push_back(lockNotice_);
  const std::vector<std::string>& latency = latency_.Notices();
  notices.insert(notices.end(), latency.begin(), latency.end());
  return notices;
}

void TermiosSerialPort::SetUpLine(const SerialDevice& device, const std::string& path) {
  if (const int error = ApplyLineModes(device.Fd(), format_); error != 0)
    Fail(OpenProblem(path, error));
  // Whatever arrived before this program took the line is stale.
  ::tcflush(device.Fd(), TCIOFLUSH);
  const ModemLineResult lines = lines_->RaiseDtrLowerRts(device.Fd());
  if (lines.state == ModemLines::kFailed) Fail(LineProblem(path, lines.error));
  if (lines.state == ModemLines::kStuck) Fail(StuckLinesProblem(path));
  // A line without modem control, such as a pseudo-terminal, is no failure: the flag stays false
  // and the open goes on.
  modemLines_ = lines.state == ModemLines::kReady;
}

void TermiosSerialPort::StartReceiver(const SerialDevice& device, const std::string& path) {
  const int fd = device.Fd();
  const int error = receiver_.Start(
      fd, path, kReceiveCapacity,
      [this](std::string_view bytes) {
        carrier_.Received(bytes);
        NoteCallState();
      },
      [fd] { return DeviceOverruns(fd); });
  if (error == 0) return;
  // SetUpLine has raised DTR, and Close() does nothing for a port that never became open, so it
  // must be dropped here.
  if (modemLines_) lines_->SetDtr(device.Fd(), false);
  modemLines_ = false;
  Fail(LineProblem(path, error));
}

void TermiosSerialPort::RequireOpen() const {
  if (!IsOpen()) RaiseFailure(failure::kBadFileNumber);
}

void TermiosSerialPort::RaiseNewProblem() {
  if (std::optional<SerialProblem> problem = receiver_.TakeNewProblem()) Fail(std::move(*problem));
}

void TermiosSerialPort::RaiseStandingProblem() {
  if (std::optional<SerialProblem> problem = receiver_.StandingProblem()) {
    Fail(std::move(*problem));
  }
}

void TermiosSerialPort::Write(std::string_view bytes) {
  RequireOpen();
  RaiseNewProblem();
  RaiseStandingProblem();
  // The loop below eats `bytes` down to nothing; this view keeps the whole text for the carrier.
  const std::string_view all = bytes;
  SteadyClock::time_point lastProgress = SteadyClock::now();
  while (!bytes.empty()) {
    const ssize_t put = ::write(device_.Fd(), bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      // The stall time runs from the last progress, not from the start: with 3 s allowed, a write
      // lasting 10 s succeeds as long as some bytes go within each 3 s.
      lastProgress = SteadyClock::now();
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno != EAGAIN) Fail(LineProblem(path_, errno));
    // Reached when the device takes nothing for now (EAGAIN, or a write of 0 bytes).
    WaitUntilWritable(lastProgress + timings_.writeStall);
  }
  carrier_.Written(all, [this] { return Dcd(); });
  NoteCallState();
}

// Whether a program that dies now must send the escape before ATH: on a
// line without DTR, what the result codes say of the call.
void TermiosSerialPort::NoteCallState() {
  if (!modemLines_) SignalGuard::SetEmergencyCallUp(carrier_.Detected([] { return false; }));
}

void TermiosSerialPort::WaitUntilWritable(SteadyClock::time_point deadline) {
  for (;;) {
    // Worked out anew on each round from the fixed deadline, so signals that interrupt the poll
    // cannot stretch the wait.
    const Delay left = deadline - SteadyClock::now();
    if (left <= Delay::zero()) Fail(StalledProblem(path_));
    pollfd line{device_.Fd(), POLLOUT, 0};
    const int ready = ::poll(&line, 1, PollTimeoutMs(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) Fail(LineProblem(path_, errno));
    // Tested before POLLOUT, as a line that is gone can be reported as writable too.
    if ((line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) Fail(GoneProblem(path_));
    if ((line.revents & POLLOUT) != 0) return;
  }
}

std::size_t TermiosSerialPort::CharsWaiting() {
  RequireOpen();
  RaiseNewProblem();
  RaiseStandingProblem();
  return receiver_.Waiting();
}

std::uint8_t TermiosSerialPort::ReadChar() {
  RequireOpen();
  RaiseNewProblem();
  const std::optional<StampedChar> oldest = receiver_.Take();
  if (!oldest) {
    // Raised only once the queue is empty, so characters that came in before the line failed can
    // still be read. CharsWaiting and Write raise it at once.
    RaiseStandingProblem();
    RaiseFailure(failure::kInputPastEnd);
  }
  lastReadArrival_ = oldest->arrived;
  return oldest->value;
}

Delay TermiosSerialPort::LastReadAge() const {
  if (!lastReadArrival_) return Delay::zero();
  return SteadyClock::now() - *lastReadArrival_;
}

bool TermiosSerialPort::Dcd() { return modemLines_ && lines_->CarrierOn(device_.Fd()); }

bool TermiosSerialPort::CarrierDetected() {
  return IsOpen() && carrier_.Detected([this] { return Dcd(); });
}

void TermiosSerialPort::SetDtr(bool on) {
  if (!IsOpen()) return;
  if (!on) carrier_.HungUp();
  if (modemLines_) lines_->SetDtr(device_.Fd(), on);
  NoteCallState();
}

void TermiosSerialPort::DropReceived() {
  while (receiver_.Take()) {
  }
}

// Takes characters from the queue before looking at the time, so an answer that is already there
// counts even when the limit has run out. Other result codes are used up on the way; whatever
// follows the wanted one stays queued.
bool TermiosSerialPort::AwaitAnswer(std::span<const ModemResult> wanted, Delay limit) {
  const SteadyClock::time_point end = SteadyClock::now() + limit;
  // Lives across the waits, so a result line that arrives in pieces is still put together.
  ResultLines lines;
  for (;;) {
    while (const std::optional<StampedChar> c = receiver_.Take()) {
      const std::optional<ModemResult> result = lines.Take(static_cast<char>(c->value));
      if (result && std::find(wanted.begin(), wanted.end(), *result) != wanted.end()) return true;
    }
    receiver_.TakeNewProblem();  // the line is being given up; a problem only ends the wait
    const Delay left = end - SteadyClock::now();
    if (left <= Delay::zero() || receiver_.StandingProblem()) return false;
    pollfd ready{receiver_.ReadyFd(), POLLIN, 0};
    ::poll(&ready, 1, PollTimeoutMs(left));
  }
}

// Ends the call in one of three ways: a line that is gone is only remembered, a line without DTR
// whose carrier is up gets the escape and hang-up, and a line with modem lines has DTR dropped
// further down. A second call returns at once, which lets the destructor call it freely.
void TermiosSerialPort::Close() {
  if (!IsOpen()) return;
  lineMayBeUp_ = false;
  const int fd = device_.Fd();
  DrainOutput([fd] { return QueuedOutput(fd); }, timings_.drain);
  const std::optional<SerialProblem> ended = receiver_.StandingProblem();
  if (ended && ended->lineGone) {
    wentAway_ = path_;
  } else if (!modemLines_ && CarrierDetected()) {
    DropReceived();  // what came before the escape is no answer to it
    ClosingSteps steps(fd, timings_.drain,
                       [this](auto wanted, Delay limit) { return AwaitAnswer(wanted, limit); });
    // Stays false unless the escape was tried and the hang-up reported no success.
    lineMayBeUp_ = !EscapeAndHangUp(steps, EscapeTimingsOf(timings_));
  }
  // Not stopped earlier, because AwaitAnswer reads the modem's replies from it, and not later,
  // because its thread uses the descriptor released below.
  receiver_.Stop();
  // Output that could not go in time is thrown away, or closing would wait
  // for it; output already on its way (the hang-up's ATH) is left alone.
  ::tcflush(fd, QueuedOutput(fd) > 0 ? TCIOFLUSH : TCIFLUSH);
  if (modemLines_) lines_->SetDtr(fd, false);
  carrier_.HungUp();
  latency_.Restore();
  // Must come before the release: the signal path would otherwise hold a descriptor number that
  // may by then belong to another file.
  SignalGuard::ClearEmergencyHangUp(fd);
  device_.Release();
  // Given up after the device, so a program that gets the lock next does not find the device still
  // held.
  lock_.Release();
  modemLines_ = false;
}

void TermiosSerialPort::Fail(SerialProblem problem, const char* file, int line) {
  // While opening, the port does not count as open yet and path_ may still name an earlier device,
  // so only a loss in use is remembered.
  if (problem.lineGone && IsOpen()) wentAway_ = path_;
  // Stored before the raise, which does not return. Only the text is moved out, so the number is
  // still good on the next line.
  lastProblem_ = std::move(problem.text);
  RaiseFailure(problem.number, file, line);
}

}  // namespace horodial::posix
