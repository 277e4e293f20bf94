// Fuzz target: any bytes as a serial device's lock file, as other programs
// may leave it. An owner read from it is a process number above 0; and the
// form this program writes (ten characters and a line end) is always read
// back as the number it holds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/posix/uucp_lock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using horodial::posix::LockFileOwner;
  const std::optional<pid_t> owner =
      LockFileOwner(std::string_view(reinterpret_cast<const char*>(data), size));
  if (owner && *owner <= 0) __builtin_trap();
  if (size >= 4) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const auto pid = static_cast<pid_t>(bits % 4194304 + 1);  // the kernel's pid_max at most
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    if (LockFileOwner(text) != pid) __builtin_trap();
  }
  return 0;
}
