#include "platform/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace horodial::posix {

int WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t put = ::write(fd, bytes, length);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return -1;
    bytes += put;
    length -= static_cast<std::size_t>(put);
  }
  return 0;
}

}  // namespace horodial::posix
