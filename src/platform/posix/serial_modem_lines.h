#pragma once
// The modem-control lines of an open serial device. A pseudo-terminal has
// none: its ioctls fail with ENOTTY or EINVAL, which counts as "no lines",
// not as a fault of the port.

namespace horodial::posix {

enum class ModemLines {
  kReady,   // DTR on, RTS off, read back so
  kAbsent,  // the device has no modem-control lines
  kStuck,   // the lines did not follow
  kFailed,  // an ioctl failed; see the errno
};

struct ModemLineResult {
  ModemLines state;
  int error = 0;
};

// DTR on and RTS off, checked with TIOCMGET. Linux raises RTS by itself on
// open and on every speed change, so this comes after every tcsetattr.
ModemLineResult RaiseDtrLowerRts(int fd);

// The modem hangs up when DTR drops. Errors are ignored: the line is being
// given up anyway.
void DropDtr(int fd);
// Raises DTR again after DropDtr; errors are ignored as there.
void RaiseDtr(int fd);

// The carrier-detect input; false when it cannot be read.
bool CarrierOn(int fd);

// The modem-control lines as the port uses them, so a test can put a modem
// with lines of its own behind a device that has none.
class ModemControl {
 public:
  virtual ~ModemControl() = default;
  virtual ModemLineResult RaiseDtrLowerRts(int fd) = 0;
  virtual void SetDtr(int fd, bool on) = 0;
  virtual bool CarrierOn(int fd) = 0;
};

// The device's own lines, through the ioctls above.
class IoctlModemControl final : public ModemControl {
 public:
  ModemLineResult RaiseDtrLowerRts(int fd) override { return posix::RaiseDtrLowerRts(fd); }
  void SetDtr(int fd, bool on) override { on ? RaiseDtr(fd) : DropDtr(fd); }
  bool CarrierOn(int fd) override { return posix::CarrierOn(fd); }
};

}  // namespace horodial::posix
