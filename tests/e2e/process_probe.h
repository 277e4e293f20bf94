#pragma once
// What a running child is doing, from /proc: for checking that a test's
// stall of its terminal really holds the program up.

#include <sys/types.h>

namespace horodial::e2e {

// True when one of the process's threads sits in write(2) or writev(2).
bool BlockedInWrite(pid_t pid);

}  // namespace horodial::e2e
