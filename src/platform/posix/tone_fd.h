#pragma once
// A file descriptor owned by a tone device, closed with it.

#include <unistd.h>

#include <utility>

namespace horodial::posix {

class ToneFd {
 public:
  explicit ToneFd(int fd = -1) : fd_(fd) {}
  ~ToneFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ToneFd(ToneFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ToneFd& operator=(ToneFd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ToneFd(const ToneFd&) = delete;
  ToneFd& operator=(const ToneFd&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace horodial::posix
