#include "platform/posix/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace horodial::posix {

namespace {

// 0 once the descriptor may take more (or has an error for the next write
// to report), else the errno that ends the wait.
int AwaitWritable(int fd, int waitMs) {
  pollfd ready{fd, POLLOUT, 0};
  const int got = ::poll(&ready, 1, waitMs);
  if (got < 0) return errno == EINTR ? 0 : errno;
  if (got == 0) return ETIMEDOUT;
  return (ready.revents & POLLNVAL) != 0 ? EBADF : 0;
}

}  // namespace

int WriteAll(int fd, const char* bytes, std::size_t length, int waitMs) {
  while (length > 0) {
    const ssize_t put = ::write(fd, bytes, length);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (const int error = AwaitWritable(fd, waitMs); error != 0) return error;
      continue;
    }
    if (put < 0) return errno;
    if (put == 0) return -1;
    bytes += put;
    length -= static_cast<std::size_t>(put);
  }
  return 0;
}

}  // namespace horodial::posix
