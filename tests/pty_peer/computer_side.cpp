/*
 * Opens the slave side of a pair by its path, writes to it, and logs each character read with its
 * time. ReadUntil fills the log and returns the part that taken_ has not yet passed.
 */
#include "computer_side.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace horodial::pty_peer::testing {

namespace {

// Rounding up keeps a remaining 0.4 ms from becoming a zero timeout that would spin; a passed
// deadline gives 0, as a negative timeout would make poll wait forever.
int RemainingMs(WallTime deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - WallClock::now());
  return static_cast<int>(std::max<long>(left.count(), 0));
}

}  // namespace

ComputerSide::ComputerSide(const std::string& slavePath) {
  fd_ = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("open " + slavePath + ": " + std::strerror(errno));
}

ComputerSide::~ComputerSide() { close(fd_); }

void ComputerSide::Send(std::string_view bytes) const {
  if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error(std::string("write to the modem: ") + std::strerror(errno));
  }
}

std::string ComputerSide::ReadUntil(std::string_view text, Nanos timeout) {
  const WallTime deadline = WallClock::now() + timeout;
  std::string got;
  for (;;) {
    while (taken_ < arrivals_.size()) got += arrivals_[taken_++].ch;
    // Tested after a whole read is added, so "OK" does not match when "OK\r\n" came in one read.
    if (got.ends_with(text)) return got;
    pollfd in{fd_, POLLIN, 0};
    if (poll(&in, 1, RemainingMs(deadline)) <= 0) return got;
    char buffer[256];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    const WallTime now = WallClock::now();
    // Characters from one read share one time; a failed or empty read adds none.
    for (ssize_t i = 0; i < n; ++i) arrivals_.push_back(Arrival{buffer[i], now});
  }
}

}  // namespace horodial::pty_peer::testing
