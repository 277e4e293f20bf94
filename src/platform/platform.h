#pragma once
// The seam between the program and the machine it runs on. The program sees
// only these interfaces; main.cpp picks the backends.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen_frame.h"

namespace horodial {

using Delay = std::chrono::nanoseconds;
inline constexpr Delay kNoDeadline = Delay::max();

// Shows finished frames. Only cells that changed need reach the device.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Show(const ScreenFrame& frame) = 0;
  // Rows of text the program has completed since the last call, for a
  // display that writes lines instead of showing a screen.
  virtual void WriteCompletedRows(const std::vector<std::string>& /*rows*/) {}
  // One event of the run (a call made, its end, the clock stepped), for a
  // display that keeps a log instead of a screen.
  virtual void LogEvent(std::string_view /*event*/) {}
  // The video mode word: mode number in the low byte, text columns in the
  // high byte. A display without colours reports mode 7 (monochrome text).
  virtual int ReadVideoMode() = 0;
};

// Returns at once: "" for no key, one character, or character 0 followed by
// the scan code of an extended key.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual std::string PollKey() = 0;
  virtual void DiscardTypeAhead() = 0;
};

struct DosTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  bool operator==(const DosTime&) const = default;
};

struct DosDate {
  int year = 1980;
  int month = 1;
  int day = 1;
  int weekday = 2;  // 0 = Sunday
  bool operator==(const DosDate&) const = default;
};

enum class ClockSetResult {
  Accepted,
  Refused,       // a value the clock does not take
  NotPermitted,  // the system would not let this process set its clock
};

using UtcInstant = std::chrono::sys_time<std::chrono::nanoseconds>;

// The computer's clock, kept in UTC as Linux keeps it. The program shows
// and sets it in the time standard the user chose, whatever the machine's
// own time zone is.
// What the kernel says of the machine's clock, and who else keeps it.
struct ClockDiscipline {
  bool synchronised = false;              // the kernel's status is not TIME_ERROR
  std::chrono::microseconds maxError{0};  // the kernel's maximum error
  bool pll = false;                       // a phase-locked loop steers the clock
  std::string daemon;                     // a time daemon that runs, "" for none
};

class DosClock {
 public:
  virtual ~DosClock() = default;
  virtual UtcInstant Now() = 0;
  virtual ClockSetResult Set(UtcInstant instant) = 0;
  // Whether this process may set the clock, found out without setting it.
  virtual bool MaySet() { return true; }
  // The offset from UTC of the machine's own time zone at the instant,
  // where the clock belongs to a machine that has one.
  virtual std::optional<std::chrono::seconds> MachineZoneOffset(UtcInstant /*at*/) {
    return std::nullopt;
  }
  // How the clock is kept besides this program; nothing for a clock that
  // is the program's own.
  virtual std::optional<ClockDiscipline> Discipline() { return std::nullopt; }
  // A time the program would not set the clock to, and why: the machine's
  // clock tells its system log, as it tells every step and refusal.
  virtual void NoteNotSet(std::string_view /*why*/) {}
};

// What a wait is woken by besides its deadline. A wait must not be woken by
// input its caller does not read, or it would wake again at once.
// KeysOrDeadline: a key wait that ends by itself at its deadline, so it
// can run where no key can ever come. Line: a received character or the
// deadline only, for a wait that reads the line and leaves keys unread.
enum class WakeOn { Keys, KeysAndLine, KeysOrDeadline, Line };

// The two ways the program sleeps. Both end early, by throwing
// EndRequested, when the program is asked to end.
class Waiter {
 public:
  virtual ~Waiter() = default;
  // Until input may have arrived (a key, or a received character when the
  // caller reads the line) or the delay has passed, whichever comes first.
  // Returning early is always allowed.
  virtual void Wait(Delay maxDelay, WakeOn wakeOn) = 0;
  // For the delay, whatever input arrives: for waits that read no input,
  // which would otherwise wake at once for every unread key.
  virtual void Sleep(Delay delay) = 0;
};

class Files;
class SerialPort;
class Speaker;

struct Platform {
  Display& display;
  Keyboard& keyboard;
  DosClock& clock;
  Waiter& waiter;
  Files& files;
  SerialPort& serial;
  Speaker& speaker;
};

// Thrown by a backend when the user or the system asks the program to end at
// once (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT). It unwinds to main, which restores
// the terminal and leaves with status 128 + signal.
struct EndRequested {
  int signalNumber;
};

// Thrown by a backend that can never deliver a key when the program waits
// for one (no terminal): the run ends with a message instead of hanging.
struct NoKeyCanCome {};

}  // namespace horodial
