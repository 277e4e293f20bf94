/*
 * Sets and reads the modem-control lines by ioctl. RaiseDtrLowerRts changes two lines, reads them
 * back and sorts the outcome into a ModemLines state; the other calls hand no error back.
 */
#include "platform/posix/serial_modem_lines.h"

#include <sys/ioctl.h>

#include <cerrno>

namespace horodial::posix {

namespace {

// 0, or the errno of the failed call.
int LineIoctl(int fd, unsigned long request, int bits) {
  if (::ioctl(fd, request, &bits) == 0) return 0;
  return errno;
}

bool NoModemLines(int error) { return error == ENOTTY || error == EINVAL; }

// Only for a call that failed: an error of 0 would come out as kFailed.
ModemLineResult Result(int error) {
  if (NoModemLines(error)) return {ModemLines::kAbsent, 0};
  return {ModemLines::kFailed, error};
}

bool DtrOnRtsOff(int bits) { return (bits & TIOCM_DTR) != 0 && (bits & TIOCM_RTS) == 0; }

}  // namespace

ModemLineResult RaiseDtrLowerRts(int fd) {
  // TIOCMBIS and TIOCMBIC touch just the bits given, so the other lines keep their state.
  if (const int error = LineIoctl(fd, TIOCMBIS, TIOCM_DTR); error != 0) return Result(error);
  if (const int error = LineIoctl(fd, TIOCMBIC, TIOCM_RTS); error != 0) return Result(error);
  int bits = 0;
  if (::ioctl(fd, TIOCMGET, &bits) != 0) return Result(errno);
  return {DtrOnRtsOff(bits) ? ModemLines::kReady : ModemLines::kStuck, 0};
}

void DropDtr(int fd) { LineIoctl(fd, TIOCMBIC, TIOCM_DTR); }

void RaiseDtr(int fd) { LineIoctl(fd, TIOCMBIS, TIOCM_DTR); }

bool CarrierOn(int fd) {
  int bits = 0;
  return ::ioctl(fd, TIOCMGET, &bits) == 0 && (bits & TIOCM_CAR) != 0;
}

}  // namespace horodial::posix
