#include "platform/posix/serial_line_modes.h"

#include <cerrno>

namespace horodial::posix {

namespace {

// The control bits every device must take. The character size and parity
// may stay at 8 bits without parity (a pseudo-terminal, an adapter without
// a 7-bit mode): the parity bit then arrives as bit 7, which the port strips.
constexpr tcflag_t kEssentialControl = CLOCAL | CREAD | HUPCL | CRTSCTS | CSTOPB | PARODD | CMSPAR;

bool TookEssentials(const termios& want, const termios& now) {
  return ::cfgetispeed(&now) == B1200 && ::cfgetospeed(&now) == B1200 &&
         (now.c_cflag & kEssentialControl) == (want.c_cflag & kEssentialControl) &&
         now.c_iflag == want.c_iflag && now.c_oflag == want.c_oflag &&
         now.c_lflag == want.c_lflag && now.c_cc[VMIN] == want.c_cc[VMIN] &&
         now.c_cc[VTIME] == want.c_cc[VTIME];
}

}  // namespace

void MakeLineModes(termios& modes, LineFormat format) {
  ::cfmakeraw(&modes);
  modes.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  modes.c_cflag |= CLOCAL | CREAD | HUPCL;
  modes.c_cflag |= format == LineFormat::k8N1 ? CS8 : CS7 | PARENB;
  // cfmakeraw clears only some of these; any of them would hold back, mark
  // or drop a received character.
  modes.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK | ISTRIP);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  ::cfsetispeed(&modes, B1200);
  ::cfsetospeed(&modes, B1200);
}

int ApplyLineModes(int fd, LineFormat format) {
  termios want{};
  if (::tcgetattr(fd, &want) != 0) return errno;
  MakeLineModes(want, format);
  // glibc reports EINVAL when the device changed nothing although the modes
  // differ: a pseudo-terminal already set up says so, as it never takes the
  // 7 bits with parity. The modes read back decide.
  if (::tcsetattr(fd, TCSANOW, &want) != 0 && errno != EINVAL) return errno;
  termios now{};
  if (::tcgetattr(fd, &now) != 0) return errno;
  return TookEssentials(want, now) ? 0 : EINVAL;
}

}  // namespace horodial::posix
