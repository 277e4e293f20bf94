#pragma once
// Characters the serial device itself lost: the UART's overruns and the
// driver's buffer overruns, as the kernel counts them for the device.

#include <cstdint>
#include <optional>

namespace horodial::posix {

// The count so far, or nothing for a device that keeps none (a
// pseudo-terminal, most USB adapters).
std::optional<std::uint64_t> DeviceOverruns(int fd);

}  // namespace horodial::posix
