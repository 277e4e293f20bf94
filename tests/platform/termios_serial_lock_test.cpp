// The lock file other serial programs honour: who keeps the port, what a
// stale lock gives way to, the lock's bytes, and when it goes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/failure.h"
#include "platform/posix/termios_serial_port.h"
#include "platform/posix/uucp_lock.h"
#include "serial_pty_pair.h"
#include "test_processes.h"

namespace horodial::posix {
namespace {

using testing::DeadPid;
using testing::LiveChild;

namespace fs = std::filesystem;
using namespace serial_test;

// A file that cannot be opened reads as an empty string, the same as an empty file, so absence has
// to be tested with fs::exists.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends and the next line can already read the text.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Ten characters, right-aligned, and a line end, spelled out.
std::string TenWide(pid_t pid) {
  // PID 1234 gives six spaces, the four digits and the line end: 11 bytes. More than ten digits
  // would make the unsigned subtraction wrap round.
  const std::string digits = std::to_string(pid);
  return std::string(10 - digits.size(), ' ') + digits + "\n";
}

std::string LockPathFor(const std::string& device) {
  return TestLockDir() + "/" + LockFileName(device);
}

TEST(UucpLockNameTest, FollowsLinksAndKeepsSlashesOut) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ready());
  const fs::path link = fs::path(TestLockDir()) / "modem";
  fs::create_symlink(pty.Device(), link);
  // The expected name keeps the directory under /dev and turns its slash into an underscore:
  // /dev/pts/5 gives LCK..pts_5.
  const std::string pts = "LCK..pts_" + pty.Device().substr(pty.Device().rfind('/') + 1);
  EXPECT_EQ(LockFileName(link.string()), pts);
  EXPECT_EQ(LockFileName(pty.Device()), pts);
  // A path that cannot be resolved still gets a name, from its last component alone.
  EXPECT_EQ(LockFileName("/nonexistent/dev/ttyUSB7"), "LCK..ttyUSB7");
  fs::remove(link);
}

// One lock file found before opening. The text is a function because the live PID is known only
// once the child runs.
struct ExistingLock {
  const char* name;
  std::function<std::string(pid_t live)> text;
  bool keepsThePort;
};

// A live PID keeps the port only if it belongs to another process and nothing but the line end
// follows it. Padding does not matter. Empty text and PID 0 both count as stale.
const ExistingLock kExistingLocks[] = {
    {"another running process", [](pid_t live) { return TenWide(live); }, true},
    {"another running process, unpadded", [](pid_t live) { return std::to_string(live) + "\n"; },
     true},
    {"this process, left by an earlier opening", [](pid_t) { return TenWide(::getpid()); }, false},
    {"a process that has ended", [](pid_t) { return TenWide(DeadPid()); }, false},
    {"process 0, which kill takes as the group", [](pid_t) { return TenWide(0); }, false},
    {"garbage", [](pid_t) { return std::string("no pid here\n"); }, false},
    {"nothing", [](pid_t) { return std::string(); }, false},
    {"a running PID with garbage after it", [](pid_t live) { return std::to_string(live) + "x"; },
     false},
};

// The child must outlive the loop, or its PID would turn stale between cases. Each case has a
// fresh pseudo-terminal, and the lock is written before the port opens.
TEST(TermiosSerialLockTest, ALiveLockKeepsThePortAndAStaleOneIsTakenOver) {
  const LiveChild other;
  for (const ExistingLock& c : kExistingLocks) {
    SCOPED_TRACE(c.name);
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    const std::string lockPath = LockPathFor(pty.Device());
    // Kept in a variable because a second call could give other text: DeadPid forks a new child
    // each time.
    const std::string before = c.text(other.Pid());
    Write(lockPath, before);
    TermiosSerialPort port(pty.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                           TestLockDir());
    const FailureNumber failure = FailureOf([&] { port.Open(1); });
    if (c.keepsThePort) {
      EXPECT_EQ(failure, failure::kDeviceUnavailable);
      EXPECT_FALSE(port.IsOpen());
      const std::string& problem = port.LastProblem();
      EXPECT_NE(problem.find("in use by another program"), std::string::npos) << problem;
      EXPECT_NE(problem.find(lockPath), std::string::npos) << problem;
      EXPECT_NE(problem.find("process " + std::to_string(other.Pid())), std::string::npos)
          << problem;
      // A refused opening must leave the other program's lock byte for byte as it was. The port
      // did not take it, so the test removes it.
      EXPECT_EQ(Contents(lockPath), before);
      fs::remove(lockPath);
    } else {
      ASSERT_EQ(failure, 0) << port.LastProblem();
      // Taking over replaces the stale text with this process's own PID, and Close then removes
      // the file.
      EXPECT_EQ(Contents(lockPath), TenWide(::getpid()));
      port.Close();
      EXPECT_FALSE(fs::exists(lockPath));
    }
  }
}

TEST(TermiosSerialLockTest, AFailedOpenLeavesNoLockBehind) {
  const std::string device = "/nonexistent/ttyS9";
  TermiosSerialPort port(device, "", kQuickTimings, CarrierSource::kAuto, kNoSysfs, TestLockDir());
  EXPECT_EQ(FailureOf([&] { port.Open(1); }), failure::kDeviceUnavailable);
  // The device does not exist, so a lock taken before the attempt to open it has to be gone again
  // after the failure.
  EXPECT_FALSE(fs::exists(LockPathFor(device)));
}

TEST(TermiosSerialLockTest, AnUnusableLockDirectoryStillOpensWithOneNotice) {
  const fs::path file = fs::path(TestLockDir()) / "plain-file";
  Write(file, "");
  // One directory is absent and the other is a plain file, so no lock file can be created below
  // either of them.
  for (const std::string& lockDir : {std::string("/nonexistent/lock"), file.string()}) {
    SCOPED_TRACE(lockDir);
    PtyPair pty;
    ASSERT_TRUE(pty.Ready());
    TermiosSerialPort port(pty.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                           lockDir);
    for (int time = 0; time < 2; ++time) {
      ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
      port.Close();
    }
    // Two openings of the same port object leave a single notice, so the second one must not add
    // its own.
    ASSERT_EQ(port.Notices().size(), 1u);
    EXPECT_NE(port.Notices()[0].find(lockDir + "/" + LockFileName(pty.Device())), std::string::npos)
        << port.Notices()[0];
    // The flock and the exclusive mode still keep the device.
    ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
    TermiosSerialPort other(pty.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                            lockDir);
    EXPECT_EQ(FailureOf([&] { other.Open(1); }), failure::kDeviceUnavailable);
  }
  fs::remove(file);
}

}  // namespace
}  // namespace horodial::posix
