#include "platform/posix/serial_device.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace horodial::posix {

SerialDevice::SerialDevice(SerialDevice&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), exclusive_(std::exchange(other.exclusive_, false)) {}

SerialDevice& SerialDevice::operator=(SerialDevice&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    exclusive_ = std::exchange(other.exclusive_, false);
  }
  return *this;
}

int SerialDevice::Open(const std::string& path) {
  Release();
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  return fd_ < 0 ? errno : 0;
}

int SerialDevice::Claim() {
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return errno;
  // Root gets past another program's exclusive mode, and clearing it on
  // close would take the line from under that program.
  int heldElsewhere = 0;
  if (::ioctl(fd_, TIOCGEXCL, &heldElsewhere) == 0 && heldElsewhere != 0) return EBUSY;
  if (::ioctl(fd_, TIOCEXCL) != 0) return errno;
  exclusive_ = true;
  return 0;
}

void SerialDevice::Release() {
  if (fd_ < 0) return;
  if (exclusive_) ::ioctl(fd_, TIOCNXCL);
  // Closing drops the flock with the last descriptor of this open file.
  ::close(fd_);
  fd_ = -1;
  exclusive_ = false;
}

}  // namespace horodial::posix
