#pragma once
// The lock file that other serial programs look for: LCK..NAME in a lock
// directory, holding the owner's PID as ten characters and a line end.
// Locks of other programs are read as they write them. A lock whose process
// no longer runs, whose text names no process, or that names this process,
// is stale and taken over; one of another user's running process is not.
// The lock is removed on Release and destruction, and by the signal guard
// when the process must end from a signal handler.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace horodial::posix {

// "LCK.." and the device's path below /dev once links are resolved, each
// '/' made '_' (/dev/ttyS0: LCK..ttyS0, /dev/pts/3: LCK..pts_3); for a
// device outside /dev, its last name.
std::string LockFileName(const std::string& devicePath);

// The PID a lock file's bytes name, or nothing when they name none: the
// leading decimal number after blanks, followed by white space or the end
// ("      1234\n", "      1234 minicom root\n"), or the machine's 4-byte
// int when the file holds just that.
std::optional<pid_t> LockFileOwner(std::string_view text);

enum class LockOutcome {
  kTaken,
  kBusy,     // a running process holds it
  kNotUsed,  // no lock file could be made; the port goes on without one
};

struct LockAttempt {
  LockOutcome outcome = LockOutcome::kNotUsed;
  std::string lockPath;
  pid_t owner = 0;  // kBusy: the holder, 0 when unknown
  std::string why;  // kNotUsed: what stood in the way
};

// Whether the process runs, as kill(pid, 0) tells it: 0 when the signal
// could be sent, else the errno that refused it (ESRCH: no such process;
// EPERM: one of another user's).
using ProcessProbe = int (*)(pid_t pid);
int KillProbe(pid_t pid);

class UucpLock {
 public:
  UucpLock() = default;
  explicit UucpLock(ProcessProbe probe) : probe_(probe) {}
  ~UucpLock() { Release(); }
  UucpLock(UucpLock&& other) noexcept;
  UucpLock& operator=(UucpLock&& other) noexcept;
  UucpLock(const UucpLock&) = delete;
  UucpLock& operator=(const UucpLock&) = delete;

  // Takes the device's lock in the directory, releasing any held before.
  LockAttempt Take(const std::string& lockDir, const std::string& devicePath);
  // Removes the lock file if this holds it.
  void Release();
  bool Held() const { return !path_.empty(); }

 private:
  ProcessProbe probe_ = KillProbe;
  std::string path_;  // of the lock file held; empty: none
};

}  // namespace horodial::posix
