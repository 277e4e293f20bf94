#pragma once
// Whether the program runs with privileges given by its file rather than by
// the one who started it.

namespace horodial::posix {

// True for a set-user-ID or set-group-ID file, or file capabilities that
// raised the process's (the kernel's AT_SECURE).
bool HasFilePrivilege();

}  // namespace horodial::posix
