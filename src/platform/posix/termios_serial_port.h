#pragma once
// The real serial port: a tty device through termios, with the modem on the
// far end. Works on a pseudo-terminal too, which has no modem lines (no
// carrier, no DTR or RTS) and always runs 8 bits without parity.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/posix/serial_device.h"
#include "platform/posix/serial_problems.h"
#include "platform/serial_port.h"

namespace horodial::posix {

struct SerialTimings {
  // How long output may stand still before a write gives up (failure 24).
  Delay writeStall = std::chrono::seconds(3);
  // How long closing waits for pending output to go.
  Delay drain = std::chrono::seconds(2);
};

class TermiosSerialPort final : public SerialPort {
 public:
  // Received characters kept unread; more raises 69.
  static constexpr std::size_t kReceiveCapacity = 64 * 1024;

  explicit TermiosSerialPort(std::string port1Path = "/dev/ttyS0",
                             std::string port2Path = "/dev/ttyS1", SerialTimings timings = {});
  // The modem must never be left off-hook.
  ~TermiosSerialPort() override { Close(); }
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  // Raises 55 when open, 64 for a port other than 1 or 2, 68 for an absent,
  // unsuitable or busy device, 70 when the user may not use it.
  void Open(int port) override;
  bool IsOpen() const override { return device_.IsOpen(); }
  // Raises 52 when closed, 25 when the line has gone, 24 when output stands
  // still for the stall time.
  void Write(std::string_view bytes) override;
  // Takes everything the kernel holds. Raises 52 when closed, 25 when the
  // line has gone, 69 past kReceiveCapacity (the oldest characters are kept).
  std::size_t CharsWaiting() override;
  // Raises 52 when closed, 62 when nothing has arrived.
  std::uint8_t ReadChar() override;
  bool CarrierDetected() override;
  void Close() override;

  int PollFd() const override { return device_.Fd(); }
  Delay NextArrivalIn() override { return received_.empty() ? kNoDeadline : Delay::zero(); }

  // What the user should know about the last device failure ("" after a
  // successful open), for standard error once the terminal is restored.
  std::string LastProblem() const { return lastProblem_; }

 private:
  const std::string& PathOf(int port);
  void SetUpLine(const SerialDevice& device, const std::string& path);
  void RequireOpen() const;
  void TakeFromKernel();
  void Keep(const std::uint8_t* bytes, std::size_t count);
  void WaitUntilWritable(std::chrono::steady_clock::time_point deadline);
  [[noreturn]] void Fail(SerialProblem problem, const char* file = __builtin_FILE(),
                         int line = __builtin_LINE());

  std::string paths_[2];
  SerialTimings timings_;
  SerialDevice device_;
  std::string path_;  // of the open device
  bool modemLines_ = false;
  std::deque<std::uint8_t> received_;
  std::string lastProblem_;
};

}  // namespace horodial::posix
