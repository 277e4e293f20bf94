#include "platform/posix/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/posix/signal_guard.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

// A lost race with another program taking over the same stale lock is
// tried again this many times.
constexpr int kAttempts = 3;
constexpr std::size_t kLongestLockText = 64;

std::string ResolvedPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

// "%10d\n" of the PID.
std::string LockText(pid_t pid) {
  const std::string digits = std::to_string(pid);
  return std::string(digits.size() < 10 ? 10 - digits.size() : 0, ' ') + digits + "\n";
}

// Writes the whole lock in a file of its own and links it in under the
// lock's name, so no other program ever reads it half written. 0, or the
// errno that refused it (EEXIST: the lock is there already).
int CreateLock(const std::string& lockDir, const std::string& lockPath) {
  std::string temporary = lockDir + "/.LCK-horodial-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  const std::string text = LockText(::getpid());
  int error = ::fchmod(fd, 0644) == 0 ? WriteAll(fd, text.data(), text.size()) : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::link(temporary.c_str(), lockPath.c_str()) != 0) error = errno;
  ::unlink(temporary.c_str());
  return error;
}

// The PID in the lock file; nothing when it cannot be read or names none.
std::optional<pid_t> ReadOwner(const std::string& lockPath) {
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[kLongestLockText];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (got <= 0) return std::nullopt;
  return LockFileOwner(std::string_view(buffer, static_cast<std::size_t>(got)));
}

// A process of another user counts: kill is refused, but it runs.
bool Running(ProcessProbe probe, pid_t pid) {
  const int refusal = probe(pid);
  return refusal == 0 || refusal == EPERM;
}

std::string ErrnoText(int error) { return std::strerror(error); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) { return IsBlank(c) || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The old binary form: the PID as the machine's int, the file's only
// bytes. Four bytes of text ("123\n") read as a number far above any PID,
// so they are left to the text form.
std::optional<pid_t> BinaryOwner(std::string_view text) {
  constexpr std::int32_t kLargestPid = 4 * 1024 * 1024;  // Linux's pid_max at most
  std::int32_t pid = 0;
  if (text.size() != sizeof pid) return std::nullopt;
  std::memcpy(&pid, text.data(), sizeof pid);
  if (pid <= 0 || pid > kLargestPid) return std::nullopt;
  return static_cast<pid_t>(pid);
}

// The leading decimal PID after blanks, ended by the text's end or white
// space: "%10d\n", and "%10d minicom root\n" as some programs write it.
std::optional<pid_t> TextOwner(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  constexpr std::size_t kLongestPid = 10;
  long long pid = 0;
  std::size_t digits = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
    if (digits == kLongestPid) return std::nullopt;
    pid = pid * 10 + (text[at] - '0');
  }
  if (digits == 0 || (at < text.size() && !IsSpace(text[at]))) return std::nullopt;
  if (pid <= 0 || pid > INT_MAX) return std::nullopt;
  return static_cast<pid_t>(pid);
}

}  // namespace

int KillProbe(pid_t pid) { return ::kill(pid, 0) == 0 ? 0 : errno; }

std::string LockFileName(const std::string& devicePath) {
  const std::string path = ResolvedPath(devicePath);
  std::string name;
  if (path.starts_with("/dev/")) {
    name = path.substr(5);
    for (char& c : name) c = c == '/' ? '_' : c;
  } else {
    name = path.substr(path.find_last_of('/') + 1);
  }
  return "LCK.." + name;
}

std::optional<pid_t> LockFileOwner(std::string_view text) {
  if (const std::optional<pid_t> binary = BinaryOwner(text)) return binary;
  return TextOwner(text);
}

UucpLock::UucpLock(UucpLock&& other) noexcept
    : probe_(other.probe_), path_(std::exchange(other.path_, {})) {}

UucpLock& UucpLock::operator=(UucpLock&& other) noexcept {
  if (this != &other) {
    Release();
    probe_ = other.probe_;
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

LockAttempt UucpLock::Take(const std::string& lockDir, const std::string& devicePath) {
  Release();
  const std::string lockPath = lockDir + "/" + LockFileName(devicePath);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int error = CreateLock(lockDir, lockPath);
    if (error == 0) {
      path_ = lockPath;
      SignalGuard::SetEmergencyUnlink(path_);
      return {LockOutcome::kTaken, lockPath, 0, ""};
    }
    if (error != EEXIST) return {LockOutcome::kNotUsed, lockPath, 0, ErrnoText(error)};
    // A lock naming this process is its own, left by an opening that did
    // not give it up; it is taken over like a stale one.
    const std::optional<pid_t> owner = ReadOwner(lockPath);
    if (owner && *owner != ::getpid() && Running(probe_, *owner)) {
      return {LockOutcome::kBusy, lockPath, *owner, ""};
    }
    if (::unlink(lockPath.c_str()) != 0 && errno != ENOENT) {
      return {LockOutcome::kNotUsed, lockPath, 0, "a stale lock stays: " + ErrnoText(errno)};
    }
  }
  return {LockOutcome::kBusy, lockPath, 0, ""};
}

void UucpLock::Release() {
  if (path_.empty()) return;
  SignalGuard::ClearEmergencyUnlink(path_);
  ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace horodial::posix
