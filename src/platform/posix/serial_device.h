#pragma once
// An open serial device held for this program alone: an flock on it and the
// terminal's exclusive mode (TIOCEXCL), both given up with the descriptor.

#include <string>

namespace horodial::posix {

class SerialDevice {
 public:
  SerialDevice() = default;
  ~SerialDevice() { Release(); }
  SerialDevice(SerialDevice&& other) noexcept;
  SerialDevice& operator=(SerialDevice&& other) noexcept;
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  // Opens without waiting for carrier and without becoming the controlling
  // terminal. 0, or the errno of the open.
  int Open(const std::string& path);
  // Takes the lock and the exclusive mode. 0, or the errno that refused it
  // (EWOULDBLOCK: another descriptor holds the lock; EBUSY: another holds
  // the exclusive mode).
  int Claim();
  // Gives up the exclusive mode and closes. The kernel keeps a pseudo-
  // terminal's exclusive mode past the last close, so it is cleared first.
  void Release();

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool exclusive_ = false;
};

}  // namespace horodial::posix
