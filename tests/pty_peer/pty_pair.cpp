#include "pty_pair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace horodial::pty_peer {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// No echo or line editing on the slave before the program sets its own
// modes, so nothing the modem writes comes back to it.
void MakeRaw(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) Fail("tcgetattr");
  cfmakeraw(&modes);
  cfsetspeed(&modes, B1200);
  if (tcsetattr(fd, TCSANOW, &modes) != 0) Fail("tcsetattr");
}

}  // namespace

PtyPair::PtyPair() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (master_ < 0) Fail("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) Fail("unlockpt");
  const char* name = ptsname(master_);
  if (name == nullptr) Fail("ptsname");
  slavePath_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) Fail("open pty slave");
  MakeRaw(slave_);
}

PtyPair::~PtyPair() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

}  // namespace horodial::pty_peer
