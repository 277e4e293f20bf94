#pragma once
// The real serial port: a tty device through termios, with the modem on the
// far end. Works on a pseudo-terminal too, which has no modem lines (no
// carrier, no DTR or RTS) and always runs 8 bits without parity. A reader
// thread of its own takes in and timestamps every received character while
// the port is open; everything else happens on the program's thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/modem_hang_up.h"
#include "platform/posix/serial_carrier.h"
#include "platform/posix/serial_device.h"
#include "platform/posix/serial_modem_lines.h"
#include "platform/posix/serial_problems.h"
#include "platform/posix/serial_receive_latency.h"
#include "platform/posix/serial_receiver.h"
#include "platform/posix/uucp_lock.h"
#include "platform/serial_device_check.h"
#include "platform/serial_port.h"

namespace horodial::posix {

struct SerialTimings {
  // How long output may stand still before a write gives up (failure 24).
  Delay writeStall = std::chrono::seconds(3);
  // How long closing waits for pending output to go.
  Delay drain = std::chrono::seconds(2);
  // The escape that ends a call on a line without DTR at closing, and the
  // signal path's: the hang-up's own times unless a test shortens them.
  Delay escapeGuard = kHangUpTimings.guard;
  Delay escapeAnswer = kHangUpTimings.escapeAnswer;
  Delay hangUpAnswer = kHangUpTimings.hangUpAnswer;
};

class TermiosSerialPort final : public SerialPort {
 public:
  // Received characters kept unread; more wait in the device until there
  // is room.
  static constexpr std::size_t kReceiveCapacity = 64 * 1024;

  // sysfsRoot: where the driver's receive-latency settings are found.
  // lockDir: where the lock files that other serial programs honour go.
  // lines: the modem-control lines; a test may script them.
  explicit TermiosSerialPort(
      std::string port1Path = "/dev/ttyS0", std::string port2Path = "/dev/ttyS1",
      SerialTimings timings = {}, CarrierSource carrier = CarrierSource::kAuto,
      std::string sysfsRoot = "/sys", std::string lockDir = "/run/lock",
      std::unique_ptr<ModemControl> lines = std::make_unique<IoctlModemControl>());
  // The modem must never be left off-hook.
  ~TermiosSerialPort() override { Close(); }
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  // Raises 55 when open, 64 for a port other than 1 or 2, 68 for an absent,
  // unsuitable or busy device (a lock file of a running process counts),
  // 70 when the user may not use it.
  void Open(int port) override;
  // As Open, for a device named by its path.
  void OpenDevice(const std::string& path) override;
  // From now on a device named by its path is opened only where the check
  // finds a real serial port (a run with privileges from its file), and
  // then at its resolved path; anything else raises 68.
  void RequireSerialPorts(DeviceCheck (*check)(const std::string& path)) { gate_ = check; }
  bool IsOpen() const override { return device_.IsOpen(); }
  void SetLineFormat(LineFormat format) override { format_ = format; }
  // Raises 52 when closed, 25 when the line has gone, 24 when output stands
  // still for the stall time.
  void Write(std::string_view bytes) override;
  // Raises 52 when closed, 25 when the line has gone, 69 when the device
  // lost received characters (its overrun count grew).
  std::size_t CharsWaiting() override;
  // Raises 52 when closed, 62 when nothing has arrived, and what the reader
  // met since the last call.
  std::uint8_t ReadChar() override;
  bool CarrierDetected() override;
  // Lets pending output go, ends a call still up (DTR dropped, or the
  // escape and ATH on a line without DTR), then gives the device up.
  void Close() override;
  // The modem answered neither the escape nor ATH at the last close.
  bool LineMayBeUp() const override { return lineMayBeUp_; }

  bool HasDtr() const override { return IsOpen() && modemLines_; }
  // Dropping DTR hangs up, so the result codes' carrier drops with it.
  void SetDtr(bool on) override;
  Delay LastReadAge() const override;

  // Readable while received characters wait or a problem is to be raised.
  int PollFd() const override { return receiver_.ReadyFd(); }
  Delay NextArrivalIn() override { return receiver_.Ready() ? Delay::zero() : kNoDeadline; }

  // What the user should know about the last device failure ("" after a
  // successful open), for standard error once the terminal is restored.
  std::string LastProblem() const override { return lastProblem_; }
  // What the user should know about the lock file and the line's receive
  // delay, each once.
  std::vector<std::string> Notices() const;
  // The open device (-1 when closed), for a look at its modes.
  int DeviceFd() const { return device_.Fd(); }

 private:
  const std::string& PathOf(int port);
  void OpenPath(const std::string& path);
  SerialProblem OpenFailure(const std::string& path, int error) const;
  UucpLock TakeLock(const std::string& path);
  void SetUpLine(const SerialDevice& device, const std::string& path);
  void StartReceiver(const SerialDevice& device, const std::string& path);
  void RequireOpen() const;
  void NoteCallState();
  void RaiseNewProblem();
  void RaiseStandingProblem();
  void WaitUntilWritable(std::chrono::steady_clock::time_point deadline);
  bool Dcd();
  // Received lines until one holds a wanted code, within the limit.
  bool AwaitAnswer(std::span<const ModemResult> wanted, Delay limit);
  void DropReceived();
  [[noreturn]] void Fail(SerialProblem problem, const char* file = __builtin_FILE(),
                         int line = __builtin_LINE());

  std::string paths_[2];
  LineFormat format_ = LineFormat::k7E1;
  DeviceCheck (*gate_)(const std::string& path) = nullptr;
  SerialTimings timings_;
  std::string lockDir_;
  std::string lockNotice_;  // why no lock file is used, once
  std::unique_ptr<ModemControl> lines_;
  SerialCarrier carrier_;
  ReceiveLatency latency_;
  UucpLock lock_;  // before the device: taken first, given up last
  SerialDevice device_;
  std::string path_;  // of the open device
  bool modemLines_ = false;
  bool lineMayBeUp_ = false;
  SerialReceiver receiver_;  // after what its thread uses, so it ends first
  std::optional<std::chrono::steady_clock::time_point> lastReadArrival_;
  std::string wentAway_;  // a device that went away while open
  std::string lastProblem_;
};

}  // namespace horodial::posix
