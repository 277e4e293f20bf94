#pragma once
// Writes all the bytes to a descriptor, going on after interruptions and
// waiting for a descriptor that is not ready to take more (a non-blocking
// pipe whose reader is behind, a serial line held by flow control).
// Async-signal-safe: write(2) and poll(2) only, so the signal guard can use
// it too.

#include <cstddef>

namespace horodial::posix {

// 0, or the errno of the write that failed (-1 for a write of nothing).
// EAGAIN is no failure: the descriptor is waited for, up to waitMs each
// time (-1: as long as it takes), and ETIMEDOUT when that runs out.
int WriteAll(int fd, const char* bytes, std::size_t length, int waitMs = -1);

}  // namespace horodial::posix
