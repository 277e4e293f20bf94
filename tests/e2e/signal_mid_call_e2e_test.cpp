// An ending signal in the middle of a call, without a terminal: the run
// ends at once, hangs the modem up and says so in its log.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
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

TEST_P(SignalMidCallTest, SigtermEndsTheCallAtOnceAndHangsUp) {
  pty_peer::PtyPeer modem;
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  std::optional<SteadyClock::time_point> signalled;
  std::size_t receivedBefore = 0;
  std::thread signaller;
  const PipedResult run =
      RunPiped(HorodialCommand({"--com1=" + modem.SlavePath(), "--lock-dir=" + dir.Path(),
                                "--clock=virtual", "A"}),
               dir.Path(), Millis{30000}, [&](pid_t pid) {
                 signaller = std::thread([&, pid] {
                   // Connected, CONNECT read, and waiting for the time line.
                   if (!modem.WaitFor([](const PeerLog& log) { return log.dataMode; },
                                      std::chrono::seconds(20))) {
                     return;
                   }
                   std::this_thread::sleep_for(kPrompt);
                   receivedBefore = modem.Log().received.size();
                   signalled = SteadyClock::now();
                   Signal(pid, GetParam().signals);
                 });
               });
  const SteadyClock::time_point ended = SteadyClock::now();
  signaller.join();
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

INSTANTIATE_TEST_SUITE_P(Signals, SignalMidCallTest,
                         ::testing::Values(SignalCase{"Once", 1}, SignalCase{"Twice", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial::e2e
