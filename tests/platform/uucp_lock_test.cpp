// Lock files as the serial programs of this machine write them: which
// bytes name which process, and which locks keep the port.

#include "platform/posix/uucp_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "test_processes.h"

namespace horodial::posix {
namespace {

using testing::DeadPid;
using testing::LiveChild;

namespace fs = std::filesystem;

// The PID right-aligned in ten columns plus a line end, 11 bytes: 1234 gets six blanks in front. A
// positive PID has at most ten digits, so the subtraction can't wrap around.
std::string TenWide(pid_t pid) {
  const std::string digits = std::to_string(pid);
  return std::string(10 - digits.size(), ' ') + digits + "\n";
}

// "%10d minicom root\n": the PID, then the program and its user.
std::string WithNameAndUser(pid_t pid) {
  std::string text = TenWide(pid);
  // Inserted in front of the final line end, which has to stay last.
  text.insert(text.size() - 1, " minicom root");
  return text;
}

// The PID as four raw bytes in the machine's own byte order, with no line end.
std::string Binary(std::int32_t pid) {
  std::string bytes(sizeof pid, '\0');
  std::memcpy(bytes.data(), &pid, sizeof pid);
  return bytes;
}

// An owner of nullopt means that the bytes name no process.
struct OwnerCase {
  const char* name;
  std::string bytes;
  std::optional<pid_t> owner;
};

// Length alone can't tell the forms apart: "123\n" has four bytes like a binary PID, yet must read
// as 123. After the digits a blank may bring more words, but a letter directly behind them spoils
// the number. Zero and negative values name no owner, since kill() would take them for process
// groups. 2147483647 is the last value that fits, and one more is refused instead of wrapping.
TEST(LockFileOwnerTest, ReadsTheFormsOtherProgramsWrite) {
  const OwnerCase cases[] = {
      {"ten wide", TenWide(1234), 1234},
      {"unpadded", "1234\n", 1234},
      {"without a line end", "  1234", 1234},
      {"tabs before it", "\t 1234\n", 1234},
      {"the program and user after it", WithNameAndUser(1234), 1234},
      {"ten digits, the largest int", "2147483647\n", 2147483647},
      {"binary", Binary(1234), 1234},
      {"four bytes of text", "123\n", 123},
      {"binary zero", Binary(0), std::nullopt},
      {"binary negative", Binary(-5), std::nullopt},
      {"binary of five bytes", Binary(1234) + "\n", std::nullopt},
      {"empty", "", std::nullopt},
      {"blanks only", "     \n", std::nullopt},
      {"zero", TenWide(0), std::nullopt},
      {"negative", "     -1234\n", std::nullopt},
      {"garbage after the digits", "1234x\n", std::nullopt},
      {"a name first", "minicom 1234\n", std::nullopt},
      {"above any int", "2147483648\n", std::nullopt},
      {"eleven digits", "12345678901\n", std::nullopt},
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LockFileOwner(c.bytes), c.owner);
  }
}

// A lock directory of its own for each case, deleted with its contents at the end of the scope, so
// that no lock file carries over.
class LockDir {
 public:
  LockDir() {
    std::string name = (fs::temp_directory_path() / "horodial-lock-XXXXXX").string();
    // mkdtemp() fills in the X's within name itself, so it gets the string's writable buffer.
    path_ = ::mkdtemp(name.data());
    ::chmod(path_.c_str(), 01777);  // for a child of another user
  }
  ~LockDir() { fs::remove_all(path_); }
  const std::string& Path() const { return path_; }
  std::string LockPath() const { return path_ + "/" + LockFileName(kDevice); }
  void Write(const std::string& bytes) const {
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before a lock is tried.
    std::ofstream(LockPath(), std::ios::binary) << bytes;
  }

  // No such device exists: taking the lock must work from the name alone, without opening the
  // port.
  static constexpr const char* kDevice = "/nonexistent/ttyS9";

 private:
  std::string path_;
};

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct HolderCase {
  const char* name;
  // A function, because the PIDs are known just at run time. Cases about this process or an ended
  // one ignore the argument.
  std::function<std::string(pid_t live)> bytes;
  bool busy;
};

TEST(UucpLockTest, ALiveOtherHolderInAnyFormKeepsThePortOursAndDeadOnesDoNot) {
  // Declared outside the loop so that the child keeps running through all the cases.
  const LiveChild other;
  const HolderCase cases[] = {
      {"another process, ten wide", [](pid_t live) { return TenWide(live); }, true},
      {"another process with name and user", [](pid_t live) { return WithNameAndUser(live); },
       true},
      {"another process, binary", [](pid_t live) { return Binary(live); }, true},
      {"this process, ten wide", [](pid_t) { return TenWide(::getpid()); }, false},
      {"this process with name and user", [](pid_t) { return WithNameAndUser(::getpid()); }, false},
      {"this process, binary", [](pid_t) { return Binary(::getpid()); }, false},
      {"an ended process with name and user", [](pid_t) { return WithNameAndUser(DeadPid()); },
       false},
      {"an ended process, binary", [](pid_t) { return Binary(DeadPid()); }, false},
  };
  for (const HolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LockDir dir;
    const std::string before = c.bytes(other.Pid());
    dir.Write(before);
    // Declared after the directory and so destroyed before it, while the lock file's folder still
    // exists.
    UucpLock lock;
    const LockAttempt attempt = lock.Take(dir.Path(), LockDir::kDevice);
    if (c.busy) {
      EXPECT_EQ(attempt.outcome, LockOutcome::kBusy);
      EXPECT_EQ(attempt.owner, other.Pid());
      EXPECT_FALSE(lock.Held());
      // A refused attempt must leave the other program's file as it was, byte for byte.
      EXPECT_EQ(Contents(dir.LockPath()), before);
    } else {
      EXPECT_EQ(attempt.outcome, LockOutcome::kTaken);
      EXPECT_TRUE(lock.Held());
      // Whatever form the old lock had, the new one is written in the ten wide form. This applies
      // as well to a file that already named this process.
      EXPECT_EQ(Contents(dir.LockPath()), TenWide(::getpid()));
    }
  }
}

// kill() refuses to signal another user's process (EPERM), but it runs.
// Run as root, a child of an ordinary user meets this process's lock.
TEST(UucpLockTest, AnotherUsersRunningProcessKeepsThePort) {
  const LockDir dir;
  // Root may signal every process, so as root the parent is the holder and the child gives up its
  // rights. Any other user takes PID 1, which normally belongs to root.
  const pid_t holder = ::geteuid() == 0 ? ::getpid() : 1;
  dir.Write(WithNameAndUser(holder));
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The group goes first: after setuid() the process would no longer have the right to change
    // it.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) _exit(3);
    // Makes sure that EPERM is really the answer here; otherwise a busy result would prove nothing
    // about it.
    if (::kill(holder, 0) == 0 || errno != EPERM) _exit(4);  // not the case under test
    UucpLock lock;
    const LockAttempt attempt = lock.Take(dir.Path(), LockDir::kDevice);
    // The exit status carries the result to the parent: 0 for the expected refusal, 1 for another
    // outcome. _exit() leaves at once, so the child neither deletes the directory it shares with
    // the parent nor goes on as a second test run.
    _exit(attempt.outcome == LockOutcome::kBusy && attempt.owner == holder ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 4) << "kill() did not answer EPERM here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Read by the parent after the child has ended, so a change made by the child would show.
  EXPECT_EQ(Contents(dir.LockPath()), WithNameAndUser(holder));
}

// The answers kill(pid, 0) gives, whatever the user this runs as: only a
// process that is gone leaves its lock to be taken over.
pid_t gAskedAbout = 0;
// The script and its record are globals because the probe is a plain function without state of its
// own.
int gAnswer = 0;

// Gives the errno value itself, with 0 for success, unlike kill(), which returns -1 and sets
// errno.
int ScriptedProbe(pid_t pid) {
  gAskedAbout = pid;
  return gAnswer;
}

struct ProbeCase {
  const char* name;
  int answer;  // of kill(pid, 0)
  bool busy;
};

TEST(UucpLockTest, OnlyAHolderThatIsGoneLosesItsLock) {
  // Whether a process with this PID exists doesn't matter, as the scripted probe answers for it.
  constexpr pid_t kHolder = 4242;
  const ProbeCase cases[] = {
      {"running, ours to signal", 0, true},
      {"running as another user", EPERM, true},
      {"no such process", ESRCH, false},
  };
  // Three answers times three file forms make nine attempts, so the decision can't depend on how
  // the PID was written.
  for (const ProbeCase& c : cases) {
    for (const std::string& before :
         {TenWide(kHolder), WithNameAndUser(kHolder), Binary(kHolder)}) {
      // PrintToString() escapes the raw bytes of the binary form, keeping a failure message
      // readable.
      SCOPED_TRACE(::testing::Message() << c.name << ", lock " << ::testing::PrintToString(before));
      const LockDir dir;
      dir.Write(before);
      gAnswer = c.answer;
      // Reset on every round; otherwise the PID left by the round before would satisfy the check
      // even if the probe weren't called.
      gAskedAbout = 0;
      UucpLock lock(ScriptedProbe);
      const LockAttempt attempt = lock.Take(dir.Path(), LockDir::kDevice);
      EXPECT_EQ(gAskedAbout, kHolder);
      // Just ESRCH frees the lock. EPERM is an error from kill() too, but it proves that the
      // process exists.
      EXPECT_EQ(lock.Held(), !c.busy);
      if (c.busy) {
        EXPECT_EQ(attempt.outcome, LockOutcome::kBusy);
        EXPECT_EQ(attempt.owner, kHolder);
        EXPECT_EQ(Contents(dir.LockPath()), before);
      } else {
        EXPECT_EQ(attempt.outcome, LockOutcome::kTaken);
        EXPECT_EQ(Contents(dir.LockPath()), TenWide(::getpid()));
      }
    }
  }
}

}  // namespace
}  // namespace horodial::posix
