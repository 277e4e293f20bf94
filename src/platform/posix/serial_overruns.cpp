/*
 * Adds the kernel's two loss counters for a device into one 64-bit number.
 */
#include "platform/posix/serial_overruns.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace horodial::posix {

std::optional<std::uint64_t> DeviceOverruns(int fd) {
  serial_icounter_struct counts{};
  if (::ioctl(fd, TIOCGICOUNT, &counts) != 0) return std::nullopt;
  // Through unsigned first, so a counter past INT_MAX, negative as an int, is not sign-extended.
  return static_cast<std::uint64_t>(static_cast<unsigned>(counts.overrun)) +
         static_cast<unsigned>(counts.buf_overrun);
}

}  // namespace horodial::posix
