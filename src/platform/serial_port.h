#pragma once
// One serial port with a modem on it: 1200 bit/s, 7 data bits, even parity
// (or 8 data bits without parity), 1 stop bit, no flow control, DTR on and
// RTS off while open.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "platform/platform.h"

namespace horodial {

// The character format of the line: 7 data bits with even parity, or 8
// without parity; both take 10 bits a character with the start and stop bits.
enum class LineFormat { k7E1, k8N1 };

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Port 1 or 2. Raises 68 for an absent device and 55 when already open.
  virtual void Open(int port) = 0;
  // A device by its path, as a settings file may name it. Raises 68 where
  // the backend has no such devices, and as Open does.
  virtual void OpenDevice(const std::string& /*path*/) {
    RaiseFailure(failure::kDeviceUnavailable);
  }
  virtual bool IsOpen() const = 0;
  // The format the next Open sets up (7E1 until told otherwise). A backend
  // whose line has no bits to choose ignores it.
  virtual void SetLineFormat(LineFormat /*format*/) {}
  // The bytes go out on the line as they are; raises 52 when closed.
  virtual void Write(std::string_view bytes) = 0;
  // Received characters waiting, 7-bit, oldest first; nothing is lost while
  // the program does not read.
  virtual std::size_t CharsWaiting() = 0;
  virtual std::uint8_t ReadChar() = 0;
  // The carrier-detect input of the open line; false while closed.
  virtual bool CarrierDetected() = 0;
  // Lets pending output go, drops DTR (the modem hangs up) and closes.
  virtual void Close() = 0;

  // Whether the open line has a DTR output the program can drop to end a
  // call (not on a pseudo-terminal or a three-wire cable, where the modem's
  // escape and ATH end it instead).
  virtual bool HasDtr() const { return true; }
  // After Close: the modem answered neither the escape nor ATH that were
  // to end a call on a line without DTR, so the call may still be up.
  virtual bool LineMayBeUp() const { return false; }
  // Drops or raises DTR on the open line without closing it.
  virtual void SetDtr(bool /*on*/) {}
  // Ends a call up on the open line, the line kept open: DTR dropped for a
  // second or, without DTR, the guarded escape and ATH, each awaiting the
  // modem's answer (modem_hang_up.h). The waits sleep through the waiter,
  // woken only by received characters, and time them by the clock, so a
  // simulated line keeps its own time. Each reply line read on the way
  // goes to `heard`, without its line end. True when the call is down.
  using HeardLine = std::function<void(std::string_view line)>;
  virtual bool HangUp(Waiter& waiter, DosClock& clock, const HeardLine& heard);
  // How long ago the character last taken by ReadChar arrived at the port,
  // by a steady clock of the port's own, whatever the program was doing
  // meanwhile; still known after Close. Zero before any character.
  virtual Delay LastReadAge() const { return Delay::zero(); }

  // What the user should know about the last failure of the device ("" when
  // there is nothing to say), for the report that ends the run.
  virtual std::string LastProblem() const { return ""; }

  // For the waiter: a descriptor to poll for received data (-1: none), and
  // the time until the next character can arrive where that is known (a
  // simulated line); received characters already waiting count as now.
  virtual int PollFd() const { return -1; }
  virtual Delay NextArrivalIn() { return kNoDeadline; }
};

}  // namespace horodial
