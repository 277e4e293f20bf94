// An ending signal in the middle of a call, without a terminal: the run
// ends at once, hangs the modem up and says so in its log.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "piped_run.h"
#include "program_run.h"
#include "pty_peer.h"
#include "scratch_dir.h"

namespace horodial::e2e {
namespace {

using pty_peer::PeerLog;
using SteadyClock = std::chrono::steady_clock;

// The pseudo-terminal has no DTR: the hang-up is the guarded escape, two
// guard times of 1.2 s, then ATH.
constexpr auto kHangUpTime = std::chrono::milliseconds(2400);
constexpr auto kPrompt = std::chrono::seconds(1);

bool NoLockFileIn(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("LCK..")) return false;
  }
  return true;
}

bool HungUpAfter(const PeerLog& log, std::size_t from) {
  const std::size_t escape = log.received.find("+++", from);
  return !log.callUp && escape != std::string::npos &&
         log.received.find("ATH\r", escape) != std::string::npos;
}

// A second signal comes while the modem is being hung up; it must not cut
// the hang-up short.
struct SignalCase {
  const char* name;
  int signals;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalMidCallTest : public ::testing::TestWithParam<SignalCase> {};

void Signal(pid_t pid, int signals) {
  ::kill(pid, SIGTERM);
  for (int i = 1; i < signals; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGTERM);
  }
}

// The program's unattended run on the peer, signalled once the call is up
// and the time line is awaited; what the modem had received by then.
struct MidCallRun {
  PipedResult result;
  std::optional<SteadyClock::time_point> signalled;
  std::size_t receivedBefore = 0;
};

MidCallRun RunSignalledMidCall(const pty_peer::PtyPeer& modem, const ScratchDir& dir,
                               const std::function<void(pid_t)>& signal) {
  MidCallRun run;
  std::thread signaller;
  run.result = RunPiped(HorodialCommand({"--com1=" + modem.SlavePath(), "--lock-dir=" + dir.Path(),
                                         "--clock=virtual", "A"}),
                        dir.Path(), Millis{30000}, [&](pid_t pid) {
                          signaller = std::thread([&, pid] {
                            // Connected, CONNECT read, and waiting for the time line.
                            if (!modem.WaitFor([](const PeerLog& log) { return log.dataMode; },
                                               std::chrono::seconds(20))) {
                              return;
                            }
                            std::this_thread::sleep_for(kPrompt);
                            run.receivedBefore = modem.Log().received.size();
                            run.signalled = SteadyClock::now();
                            signal(pid);
                          });
                        });
  signaller.join();
  return run;
}

TEST_P(SignalMidCallTest, SigtermEndsTheCallAtOnceAndHangsUp) {
  pty_peer::PtyPeer modem;
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const MidCallRun mid = RunSignalledMidCall(
      modem, dir, [signals = GetParam().signals](pid_t pid) { Signal(pid, signals); });
  const SteadyClock::time_point ended = SteadyClock::now();
  const PipedResult& run = mid.result;
  const std::size_t receivedBefore = mid.receivedBefore;
  const std::optional<SteadyClock::time_point>& signalled = mid.signalled;
  ASSERT_TRUE(signalled.has_value()) << "never connected; out:\n" << run.out << run.err;
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 128 + SIGTERM) << run.err;
  EXPECT_LT(ended - *signalled, kHangUpTime + kPrompt);
  // What the program wrote last is still reaching the modem at 1200 bit/s.
  EXPECT_TRUE(
      modem.WaitFor([&](const PeerLog& log) { return HungUpAfter(log, receivedBefore); }, kPrompt))
      << modem.Log().received;
  const RunLog events = ReadLog(run.out);
  EXPECT_TRUE(events.malformed.empty()) << run.out;
  ASSERT_FALSE(events.events.empty()) << run.out;
  EXPECT_EQ(events.events.back(), "ended by signal 15; hanging up") << run.out;
  EXPECT_TRUE(NoLockFileIn(dir.Path()));
}

// No core file from the program's crash in the test's folder or elsewhere.
class NoCoreFiles {
 public:
  NoCoreFiles() {
    ::getrlimit(RLIMIT_CORE, &before_);
    const rlimit none{0, before_.rlim_max};
    ::setrlimit(RLIMIT_CORE, &none);
  }
  ~NoCoreFiles() { ::setrlimit(RLIMIT_CORE, &before_); }

 private:
  rlimit before_{};
};

// A crash in the middle of a call on a line without DTR: the handler sends
// the escape and ATH itself before the process dies of the signal.
TEST(FatalSignalMidCallTest, SigsegvHangsUpALineWithoutDtrBeforeItDies) {
  const NoCoreFiles noCores;
  pty_peer::PtyPeer modem;
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const MidCallRun mid = RunSignalledMidCall(modem, dir, [](pid_t pid) { ::kill(pid, SIGSEGV); });
  const PipedResult& run = mid.result;
  const std::size_t receivedBefore = mid.receivedBefore;
  const bool signalled = mid.signalled.has_value();
  ASSERT_TRUE(signalled) << "never connected; out:\n" << run.out << run.err;
  ASSERT_EQ(run.killedBy, SIGSEGV) << run.err;
  EXPECT_TRUE(
      modem.WaitFor([&](const PeerLog& log) { return HungUpAfter(log, receivedBefore); }, kPrompt))
      << modem.Log().received;
  EXPECT_TRUE(NoLockFileIn(dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalMidCallTest,
                         ::testing::Values(SignalCase{"Once", 1}, SignalCase{"Twice", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial::e2e
