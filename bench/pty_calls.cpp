#include "pty_calls.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "pty_call.h"
#include "pty_peer.h"

namespace horodial::bench {

namespace {

namespace chr = std::chrono;

// The service's UTC less the host's.
// Within the step a call makes without a second call's agreement.
constexpr chr::seconds kShift = chr::minutes{13} + chr::seconds{17};
// A call that has not ended by then is stopped (SIGALRM).
constexpr unsigned kCallLimitSeconds = 120;

// The ports' lock files go in a folder of the benchmark's own, not in the
// machine's lock directory; the process that made it removes it (the
// children leave by _exit).
class LockDir {
 public:
  LockDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "horodial-bench-lock-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~LockDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  LockDir(const LockDir&) = delete;
  LockDir& operator=(const LockDir&) = delete;
  // Empty when it could not be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

struct Child {
  std::unique_ptr<pty_peer::PtyPeer> modem;
  pid_t pid = -1;
  int resultFd = -1;
};

// The child makes the call and writes its outcome to the pipe; it leaves
// without running any destructor of what it shares with the parent.
[[noreturn]] void RunChild(const std::string& slavePath, const std::string& lockDir, int resultFd) {
  ::alarm(kCallLimitSeconds);
  const PtyCallOutcome outcome = OnePtyCall(slavePath, kShift, lockDir);
  const bool written = ::write(resultFd, &outcome, sizeof outcome) == sizeof outcome;
  ::_exit(written ? 0 : 1);
}

Child StartChild(const std::string& lockDir) {
  Child child;
  child.modem = std::make_unique<pty_peer::PtyPeer>(pty_peer::PeerProfile{.shift = kShift});
  int fds[2];
  if (::pipe(fds) != 0) return child;
  std::fflush(nullptr);
  child.pid = ::fork();
  if (child.pid == 0) {
    ::close(fds[0]);
    RunChild(child.modem->SlavePath(), lockDir, fds[1]);
  }
  ::close(fds[1]);
  child.resultFd = fds[0];
  return child;
}

// The outcome from the child's pipe (blocking until it has written or
// ended), then its exit.
PtyCallOutcome Collect(Child& child) {
  PtyCallOutcome outcome;
  if (child.resultFd < 0 || child.pid < 0) {
    std::snprintf(outcome.problem, sizeof outcome.problem, "could not start the call");
    return outcome;
  }
  if (::read(child.resultFd, &outcome, sizeof outcome) != sizeof outcome) {
    outcome = PtyCallOutcome{};
    std::snprintf(outcome.problem, sizeof outcome.problem, "the call's process ended early");
  }
  ::close(child.resultFd);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  return outcome;
}

// How right the setting was: the step that would have been exact is the
// sample's announced second less what the clock read at the moment the
// peer wrote that mark's asterisk. And how late the peer wrote it.
void Score(const pty_peer::PtyPeer& modem, PtyCallOutcome& outcome, PtyRun& run) {
  const chr::sys_seconds second = chr::floor<chr::seconds>(
      chr::sys_time<chr::nanoseconds>(chr::nanoseconds(outcome.announcedNs)));
  for (const pty_peer::MarkRecord& mark : modem.Log().marks) {
    if (mark.announced != second || !mark.written) continue;
    const chr::nanoseconds exact =
        mark.announced - (*mark.written + chr::nanoseconds(outcome.clockAheadNs));
    outcome.result.errorMs =
        chr::duration<double, std::milli>(exact - chr::nanoseconds(outcome.stepNs)).count();
    run.markLateMs.push_back(chr::duration<double, std::milli>(*mark.written - mark.due).count());
    return;
  }
  outcome.result.set = false;
  std::snprintf(outcome.problem, sizeof outcome.problem, "the peer wrote no mark of the sample");
}

void RunBatch(int count, const std::string& lockDir, PtyRun& run) {
  std::vector<Child> children;
  for (int i = 0; i < count; ++i) children.push_back(StartChild(lockDir));
  for (Child& child : children) {
    PtyCallOutcome outcome = Collect(child);
    if (outcome.result.set) Score(*child.modem, outcome, run);
    run.results.push_back(outcome.result);
    if (outcome.problem[0] != '\0') run.problems.emplace_back(outcome.problem);
  }
}

}  // namespace

PtyRun RunPtyCalls(int calls, int sideBySide) {
  PtyRun run;
  const LockDir lockDir;
  if (lockDir.Path().empty()) {
    run.problems.emplace_back("could not make a lock directory");
    return run;
  }
  for (int done = 0; done < calls; done += sideBySide) {
    RunBatch(std::min(sideBySide, calls - done), lockDir.Path(), run);
  }
  return run;
}

}  // namespace horodial::bench
