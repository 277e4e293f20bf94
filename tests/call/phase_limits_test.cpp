// Every phase of a call ends at its limit plus one read's silence at the
// latest, whatever the line sends: characters without a carriage return,
// which restart each read's silence limit, cannot keep it going.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "call/carrier_wait.h"
#include "call/info_call_dialogue.h"
#include "call/time_call_dialogue.h"
#include "modem/command_answer.h"
#include "platform/sim/sim_world.h"
#include "support/call_pieces.h"
#include "support/call_setup.h"
#include "support/case_name.h"
#include "support/line_pieces.h"

namespace horodial {
namespace {

using std::chrono::seconds;

// Ten minutes of a wrong service at 120 characters a second.
const std::string kStreamWithoutReturn(600 * 120, 'x');

struct PhaseCase {
  const char* name;
  const char* before;  // whole lines the service sends first
  std::function<void(CallRun)> run;
  Delay latestEnd;  // the phases' limits and one silence each, with rounding
  Delay earliestEnd;
};

class PhaseLimitTest : public ::testing::TestWithParam<PhaseCase>, protected testing::CallPieces {
 protected:
  PhaseLimitTest() {
    testing::SetUpForCall(run, world.scriptedSerial);
    run.console.screen.SetWindow(2, 24);
    // One redial left: a failed call dials again at once instead of
    // waiting for a key.
    run.console.mode.redialsLeft = 1;
  }
};

TEST_P(PhaseLimitTest, EndsWhileTheLineStillStreams) {
  const PhaseCase& c = GetParam();
  world.scriptedSerial.ArriveAtLineSpeed(std::string(c.before) + kStreamWithoutReturn, Delay{0});
  c.run(TheCall());
  const Delay ended = world.time.Now();
  EXPECT_LE(ended, c.latestEnd);
  EXPECT_GE(ended, c.earliestEnd);
  // The cut read took no line: nothing streamed was taken for one.
  EXPECT_EQ(run.line.lineReceived, kFalse);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, PhaseLimitTest,
    ::testing::Values(
        // 20 s and one read of 30 s; the failed call's end drops what is
        // waiting (2 s).
        PhaseCase{"TimeCall", "", [](CallRun p) { TimeCallDialogue(p); }, seconds(54), seconds(49)},
        PhaseCase{"InfoSignOn", "", [](CallRun p) { InfoCallDialogue(p); }, seconds(54),
                  seconds(49)},
        // The echo's read (30 s at most), then the acknowledgement's 20 s
        // and one read.
        PhaseCase{"InfoAcknowledgement", "PLS IDENTIFY\r\n", [](CallRun p) { InfoCallDialogue(p); },
                  seconds(85), seconds(79)},
        // 60 s and one reply's 3 s.
        PhaseCase{"CarrierWait", "",
                  [](CallRun p) { EXPECT_EQ(CarrierWait(p).outcome, CarrierOutcome::kTimedOut); },
                  seconds(64), seconds(62)},
        // A modem that streams in command mode: each command read ends at
        // twice its silence (what it took counts as an answer, as a line
        // that lost its return does), and the reads are counted.
        PhaseCase{"CommandAnswer", "", [](CallRun p) { ReadFirstAnswerLine(p); }, seconds(7),
                  seconds(6)},
        PhaseCase{"CommandResult", "",
                  [](CallRun p) { EXPECT_EQ(ReadResultCode(p, 3), std::nullopt); }, seconds(7),
                  seconds(6)},
        PhaseCase{"AwaitedResult", "",
                  [](CallRun p) { EXPECT_FALSE(AwaitResultCode(p, {ModemResult::kOk}, 5)); },
                  seconds(6), seconds(5)}),
    testing::CaseName{});

}  // namespace
}  // namespace horodial
