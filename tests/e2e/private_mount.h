#pragma once
// Runs the program on a small file system of its own: a tmpfs mounted in a
// mount namespace of the run's own (unshare -rm, so root is not needed),
// which the test reaches through /proc/PID/cwd while the program runs.

#include <string>
#include <vector>

namespace horodial::e2e {

// Why such a mount cannot be made here, or "" when it can.
std::string PrivateMountUnavailable(const std::string& scratch);

// How the file system is left before the program starts in it.
enum class MountState {
  kFull,      // every free byte taken by a file named "fill"
  kReadOnly,  // remounted read-only
};

// The command that mounts a tmpfs at mountPoint (a folder that exists),
// copies the file there, leaves it in the given state and runs the
// arguments (the program and its own) in it, as the same process.
std::vector<std::string> InPrivateMount(const std::string& mountPoint, const std::string& file,
                                        MountState state, const std::vector<std::string>& program);

// The file of that name in the process's current directory, however it
// was mounted.
std::string InCwdOf(int pid, const std::string& name);

}  // namespace horodial::e2e
