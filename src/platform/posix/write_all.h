#pragma once
// Writes all the bytes to a descriptor, going on after interruptions.
// Async-signal-safe: write(2) only, so the signal guard can use it too.

#include <cstddef>

namespace horodial::posix {

// 0, or the errno of the write that failed (-1 for a write of nothing).
int WriteAll(int fd, const char* bytes, std::size_t length);

}  // namespace horodial::posix
