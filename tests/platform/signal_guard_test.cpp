/*
 * Exercises the signal guard in its two roles: noting a first ending signal for the program to act
 * on, and doing emergency work when the process must end from inside a handler. Endings run in
 * children forked by EXPECT_EXIT. The parent keeps the same pseudo-terminals open and afterwards
 * reads what the child wrote and which modes it left. In each child the guard comes first, then
 * the emergency settings, then the signal. Those settings are static, so a test that makes them in
 * its own process must clear them again.
 */
#include "platform/posix/signal_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

namespace horodial::posix {
namespace {

// "SIGTERM", and "SIGRTMIN" for the first real-time signal.
std::string SignalName(const ::testing::TestParamInfo<int>& info) {
  // SIGRTMIN is a run-time value in glibc and has no abbreviation there, so it is named by hand.
  // Test names allow no punctuation, hence the plain "Signal" and number as the last resort.
  if (info.param == SIGRTMIN) return "SIGRTMIN";
  const char* abbreviation = ::sigabbrev_np(info.param);
  return abbreviation != nullptr ? std::string("SIG") + abbreviation
                                 : "Signal" + std::to_string(info.param);
}

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  // A timeout of 0 makes this a look at the present state, never a wait.
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

// With no new action given, sigaction only reports the current one and changes nothing.
void (*HandlerOf(int signalNumber))(int) {
  struct sigaction current {};
  sigaction(signalNumber, nullptr, &current);
  return current.sa_handler;
}

class EndingSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignalTest, FirstOneIsNotedAndWakesThePoll) {
  SignalGuard guard;
  EXPECT_EQ(guard.PendingSignal(), 0);
  EXPECT_FALSE(Readable(guard.WakeFd()));
  // raise returns only after the handler has run, so the results can be checked at once.
  raise(GetParam());
  EXPECT_EQ(guard.PendingSignal(), GetParam());
  EXPECT_TRUE(Readable(guard.WakeFd()));
}

// The second signal ends the process by an exit status, not by the signal itself: SIGTERM is 15,
// so the status is 143.
TEST_P(EndingSignalTest, EndsWithItsStatusWhenItComesTwice) {
  EXPECT_EXIT(
      {
        SignalGuard guard;
        raise(GetParam());
        raise(GetParam());
      },
      ::testing::ExitedWithCode(128 + GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, EndingSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1,
                                           SIGALRM, SIGRTMIN),
                         SignalName);

TEST(SignalGuard, PutsBackTheHandlersItFound) {
  // Ignoring is not the default for either signal, so finding SIG_IGN again proves that the
  // earlier handler was put back and not merely reset.
  signal(SIGHUP, SIG_IGN);
  signal(SIGSEGV, SIG_IGN);
  {
    SignalGuard guard;
    EXPECT_NE(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(HandlerOf(SIGSEGV), SIG_IGN);
  }
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(HandlerOf(SIGSEGV), SIG_IGN);
  // Later tests in this process must not inherit the ignored signals.
  signal(SIGHUP, SIG_DFL);
  signal(SIGSEGV, SIG_DFL);
}

TEST(SignalGuard, SecondGuardStartsWithNothingPending) {
  {
    SignalGuard first;
    raise(SIGTERM);
  }
  // Both the noted signal and the wake descriptor must start afresh; a leftover from the first
  // guard would end the next run at once.
  SignalGuard second;
  EXPECT_EQ(second.PendingSignal(), 0);
  EXPECT_FALSE(Readable(second.WakeFd()));
}

TEST(KeepEndingHandlers, TakesTheSignalsBackFromWhoeverTookThem) {
  SignalGuard guard;
  signal(SIGTERM, SIG_IGN);  // as a library starting up might
  // Without this call the raise below would be ignored and nothing would be pending.
  KeepEndingHandlers();
  raise(SIGTERM);
  EXPECT_EQ(guard.PendingSignal(), SIGTERM);
}

// A new pseudo-terminal pair; the slave opened with the extra flags.
bool OpenPty(int& master, int& slave, int slaveFlags) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  // The slave cannot be opened until the master has been granted and unlocked.
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
  slave = open(ptsname(master), O_RDWR | O_NOCTTY | slaveFlags);
  return slave >= 0;
}

// A pseudo-terminal in its usual cooked modes, standing in for the user's
// terminal: the emergency restore must write to it and reset its modes.
class EmergencyRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenPty(master_, slave_, 0));
    ASSERT_EQ(tcgetattr(slave_, &cooked_), 0);
    // If the terminal began without echo, BackToCooked could not tell a restored terminal from a
    // raw one.
    ASSERT_TRUE(cooked_.c_lflag & ECHO);
    // Lets WrittenTo stop when nothing is left to read, where a blocking master would hang the
    // test.
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    close(slave_);
    close(master_);
  }

  // In the dying child: restore set up, then the terminal switched to raw.
  void ArmAndGoRaw() const {
    // The fatal signals used here would otherwise leave core files behind.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The call is given no modes, only the descriptor, so it has to come while the terminal is
    // still cooked. After the switch there would be only raw modes to find.
    SignalGuard::SetEmergencyRestore(slave_, kRestore);
    termios raw = cooked_;
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
  }

  // What the far side of a non-blocking master has to read.
  static std::string WrittenTo(int master) {
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
  std::string Written() const { return WrittenTo(master_); }

  bool BackToCooked() const {
    termios now{};
    tcgetattr(slave_, &now);
    // Raw mode changes all three of these words, so a partial restore shows up here.
    return now.c_lflag == cooked_.c_lflag && now.c_iflag == cooked_.c_iflag &&
           now.c_oflag == cooked_.c_oflag;
  }

  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  }

  // Has no line end, so output processing, which turns "\n" into "\r\n", cannot change what the
  // master reads.
  const std::string kRestore = "<restore>";
  int master_ = -1;
  int slave_ = -1;
  termios cooked_{};
};

// The first signal is only noted and the second ends the process, so the status is that of
// SIGTERM, 143, although SIGHUP came first.
TEST_F(EmergencyRestoreTest, SecondEndingSignalRestoresBeforeItEnds) {
  EXPECT_EXIT(
      {
        SignalGuard guard;
        ArmAndGoRaw();
        raise(SIGHUP);
        raise(SIGTERM);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EQ(Written(), kRestore);
  EXPECT_TRUE(BackToCooked());
}

TEST_F(EmergencyRestoreTest, FirstEndingSignalLeavesTheTerminalToTheUnwind) {
  SignalGuard guard;
  SignalGuard::SetEmergencyRestore(slave_, kRestore);
  raise(SIGTERM);
  // This test runs in the test process itself, and the setting would outlive slave_, which
  // TearDown closes.
  SignalGuard::ClearEmergencyRestore();
  EXPECT_EQ(Written(), "");
}

TEST_F(EmergencyRestoreTest, NothingIsWrittenOnceCleared) {
  EXPECT_EXIT(
      {
        SignalGuard guard;
        ArmAndGoRaw();
        SignalGuard::ClearEmergencyRestore();
        raise(SIGINT);
        raise(SIGINT);
      },
      ::testing::ExitedWithCode(128 + SIGINT), "");
  // The modes are not checked: the child left the terminal raw, and with the restore cleared
  // nothing puts it back.
  EXPECT_EQ(Written(), "");
}

// The base fixture takes no parameter, so the parameter interface is added beside it.
class FatalSignalTest : public EmergencyRestoreTest, public ::testing::WithParamInterface<int> {};

// The process must really die of the signal, so that its parent sees the true cause; a handler
// that ended with an exit status would fail here.
TEST_P(FatalSignalTest, RestoresAndDiesOfTheSignal) {
  EXPECT_EXIT(
      {
        SignalGuard guard;
        ArmAndGoRaw();
        raise(GetParam());
      },
      ::testing::KilledBySignal(GetParam()), "");
  EXPECT_EQ(Written(), kRestore);
  EXPECT_TRUE(BackToCooked());
}

INSTANTIATE_TEST_SUITE_P(FatalSignals, FatalSignalTest,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS,
                                           SIGTRAP),
                         SignalName);

// Depths start at 0 and rise, so -1 is not met. Being volatile, it keeps the compiler from
// concluding that the recursion has no end.
volatile int gDepthLimit = -1;

// Recurses until the stack runs out (the limit is never reached).
int Deeper(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == gDepthLimit) return 0;
  // Reading frame after the inner call keeps this frame alive, so the recursion cannot be turned
  // into a loop that uses no stack.
  return Deeper(depth + 1) + frame[0];
}

// A handler started on the exhausted stack would have no room to run, so this passes only if
// SIGSEGV is handled on a stack of its own.
TEST_F(EmergencyRestoreTest, StackOverflowStillRestores) {
  EXPECT_EXIT(
      {
        SignalGuard guard;
        ArmAndGoRaw();
        std::exit(Deeper(0));
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(Written(), kRestore);
}

// Terminating leads to abort, which raises SIGABRT, itself one of the fatal signals. The restore
// could thus run twice, and the count must stay 1.
TEST_F(EmergencyRestoreTest, TerminateRestoresOnceAndAborts) {
  EXPECT_EXIT(
      {
        SignalGuard guard;
        ArmAndGoRaw();
        std::terminate();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const std::string written = Written();
  EXPECT_EQ(Count(written, kRestore), 1U) << written;
  EXPECT_TRUE(BackToCooked());
}

void NoCoreFile() {
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
}

// The port's lock file must not outlive a process that ends from inside a
// handler; one whose path was cleared, or replaced, is left alone.
TEST(EmergencyUnlinkTest, EveryEmergencyEndRemovesTheLockFile) {
  // Each entry is a different way into the emergency path: the second ending signal, a fatal
  // signal, and terminate.
  const std::pair<const char*, void (*)()> endings[] = {
      {"second ending signal", [] { raise(SIGTERM), raise(SIGTERM); }},
      {"fatal signal", [] { raise(SIGSEGV); }},
      {"terminate", [] { std::terminate(); }},
  };
  std::string lock = (std::filesystem::temp_directory_path() / "LCK..test-XXXXXX").string();
  std::string other = lock + "-other";
  const int fd = mkstemp(lock.data());
  ASSERT_GE(fd, 0);
  close(fd);
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    // Written anew in each round, because the child of the round before removed the lock file.
    std::ofstream(lock) << "held";
    std::ofstream(other) << "held";
    // Any way of ending is accepted, as other tests check the status; only the files left behind
    // count. In the child, other is set and cleared before lock is set, so lock alone is
    // registered at the end.
    EXPECT_EXIT(
        {
          NoCoreFile();
          SignalGuard guard;
          SignalGuard::SetEmergencyUnlink(other);
          SignalGuard::ClearEmergencyUnlink(other);
          SignalGuard::SetEmergencyUnlink(lock);
          SignalGuard::ClearEmergencyUnlink(other);  // not the one set: no effect
          end();
        },
        [](int) { return true; }, "");
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_TRUE(std::filesystem::exists(other));
  }
  std::filesystem::remove(other);
}

// The serial line of a program that must end from inside a handler: the
// modem is hung up before the process ends.
struct HangUpCase {
  const char* name;
  void (*end)();
  bool hasDtr;
  // Tells the guard whether a call is up; without one, no escape may be sent.
  bool callUp;
  // Takes the line back before the end, after which it must be left untouched.
  bool cleared;
  const char* written;  // what reaches the modem
};

// Makes failures show the case's name instead of a dump of its bytes.
void PrintTo(const HangUpCase& c, std::ostream* out) { *out << c.name; }

// Uses two pseudo-terminals: the base's stands for the user's terminal, and a second one for the
// modem's line.
class EmergencyHangUpTest : public EmergencyRestoreTest,
                            public ::testing::WithParamInterface<HangUpCase> {
 protected:
  void SetUp() override {
    EmergencyRestoreTest::SetUp();
    ASSERT_TRUE(OpenPty(lineMaster_, line_, O_NONBLOCK));
    termios raw{};
    tcgetattr(line_, &raw);
    cfmakeraw(&raw);
    // A speed other than 0, so that a later B0 can only come from the hang-up.
    cfsetospeed(&raw, B1200);
    tcsetattr(line_, TCSANOW, &raw);
    fcntl(lineMaster_, F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    close(line_);
    close(lineMaster_);
    EmergencyRestoreTest::TearDown();
  }

  std::string LineWritten() const { return WrittenTo(lineMaster_); }
  speed_t LineSpeed() const {
    termios now{};
    tcgetattr(line_, &now);
    return cfgetospeed(&now);
  }

  // Short to keep the tests quick, yet long enough to measure: the silence on both sides of the
  // escape comes to at least 300 ms.
  static constexpr auto kGuard = std::chrono::milliseconds(150);
  int lineMaster_ = -1;
  int line_ = -1;
};

TEST_P(EmergencyHangUpTest, HangsUpTheLineBeforeTheProcessEnds) {
  const HangUpCase& c = GetParam();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EXIT(
      {
        NoCoreFile();
        SignalGuard guard;
        SignalGuard::SetEmergencyHangUp(line_, c.hasDtr, kGuard);
        SignalGuard::SetEmergencyCallUp(c.callUp);
        if (c.cleared) SignalGuard::ClearEmergencyHangUp(line_);
        c.end();
      },
      [](int) { return true; }, "");
  // Includes the forking and ending of the child, so it can only be held against a lower limit.
  const auto took = std::chrono::steady_clock::now() - start;
  const std::string written = LineWritten();
  EXPECT_EQ(written, c.written);
  // DTR is dropped by setting the line's speed to 0.
  EXPECT_EQ(LineSpeed() == B0, c.hasDtr && !c.cleared);
  // Where nothing was sent there was no escape, and so no silence to time.
  if (!written.empty()) {
    EXPECT_GE(took, 2 * kGuard);  // silence each side of the escape
  }
}

void RaiseSegv() { raise(SIGSEGV); }

// The last three cases write nothing, each for its own reason: the line has DTR to drop, no call
// is up, or the hang-up was cleared. Only the first of these leaves the speed at B0.
INSTANTIATE_TEST_SUITE_P(
    Endings, EmergencyHangUpTest,
    ::testing::Values(
        HangUpCase{"SegvWithoutDtr", RaiseSegv, false, true, false, "+++ATH\r"},
        HangUpCase{"AbrtWithoutDtr", [] { raise(SIGABRT); }, false, true, false, "+++ATH\r"},
        HangUpCase{"BusWithoutDtr", [] { raise(SIGBUS); }, false, true, false, "+++ATH\r"},
        HangUpCase{"FpeWithoutDtr", [] { raise(SIGFPE); }, false, true, false, "+++ATH\r"},
        HangUpCase{"TerminateWithoutDtr", [] { std::terminate(); }, false, true, false, "+++ATH\r"},
        HangUpCase{"SecondEndingSignalWithoutDtr", [] { raise(SIGTERM), raise(SIGTERM); }, false,
                   true, false, "+++ATH\r"},
        HangUpCase{"SegvWithDtr", RaiseSegv, true, true, false, ""},
        HangUpCase{"SegvWithoutDtrOrCall", RaiseSegv, false, false, false, ""},
        HangUpCase{"SegvOnceCleared", RaiseSegv, false, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact size kept is left open: some of the 10000 bytes must arrive, but not all. The status
// 131, which is 128 + 3 for SIGQUIT, shows that the child ended in order and did not crash on the
// long text.
TEST_F(EmergencyRestoreTest, RestoreBytesAreCutToTheBufferNotOverrun) {
  const std::string huge(10000, 'x');
  EXPECT_EXIT(
      {
        SignalGuard guard;
        SignalGuard::SetEmergencyRestore(slave_, huge);
        raise(SIGQUIT);
        raise(SIGQUIT);
      },
      ::testing::ExitedWithCode(128 + SIGQUIT), "");
  const std::string written = Written();
  EXPECT_GT(written.size(), 0U);
  EXPECT_LT(written.size(), huge.size());
}

}  // namespace
}  // namespace horodial::posix

namespace horodial::posix {
namespace {

// Without a terminal a broken pipe only fails the write: the run goes on.
TEST(SignalGuard, ABrokenPipeCanBeLeftToTheWrite) {
  SignalGuard guard(BrokenPipe::kIgnored);
  raise(SIGPIPE);
  EXPECT_EQ(guard.PendingSignal(), 0);
  EXPECT_FALSE(Readable(guard.WakeFd()));
  // Shows that the guard still notes other ending signals and ignores only the broken pipe.
  raise(SIGUSR1);
  EXPECT_EQ(guard.PendingSignal(), SIGUSR1);
}

}  // namespace
}  // namespace horodial::posix
