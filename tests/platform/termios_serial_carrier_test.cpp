// The real port's carrier and DTR on a pseudo-terminal, whose modem is
// scripted from the master's side; modem-control lines, where a case needs
// them, come from a scripted ModemControl.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/serial_modem_lines.h"
#include "platform/posix/termios_serial_port.h"
#include "serial_pty_pair.h"

namespace horodial::posix {
namespace {

using namespace serial_test;

enum class Action { kModemSays, kProgramWrites, kDropDtr, kReopen };

struct Step {
  Action action;
  std::string text;
  bool carrier;
};

class TermiosSerialCarrierTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pty_.Ready()); }

  void Open(TermiosSerialPort& port) {
    ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
  }

  // The carrier is asked before the program reads a character: result
  // codes count as they arrive.
  void ModemSays(TermiosSerialPort& port, const std::string& text) {
    const std::size_t before = port.CharsWaiting();
    ASSERT_EQ(pty_.Offer(text), text.size());
    ASSERT_EQ(WaitForChars(port, before + text.size()), before + text.size());
  }

  void Run(TermiosSerialPort& port, const std::vector<Step>& steps) {
    Open(port);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      switch (step.action) {
        case Action::kModemSays:
          ModemSays(port, step.text);
          break;
        case Action::kProgramWrites:
          port.Write(step.text);
          pty_.Take(step.text.size(), 1s);
          break;
        case Action::kDropDtr:
          port.SetDtr(false);
          break;
        case Action::kReopen:
          port.Close();
          EXPECT_FALSE(port.CarrierDetected()) << "closed at step " << i;
          Open(port);
          break;
      }
      EXPECT_EQ(port.CarrierDetected(), step.carrier) << "step " << i << " " << step.text;
    }
  }

  PtyPair pty_;
};

TEST_F(TermiosSerialCarrierTest, OnAPseudoTerminalAutoFollowsTheResultCodes) {
  TermiosSerialPort port(pty_.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                         TestLockDir());
  Run(port, {
                {Action::kModemSays, "\r\nCONNECT 1200\r\n", true},
                {Action::kModemSays, "\r\nNO CARRIER\r\n", false},
                {Action::kModemSays, "\r\nNOT CONNECTED\r\n", false},
                {Action::kModemSays, "\r\nCONN", false},
                {Action::kModemSays, "ECT 1200\r\n", true},
                {Action::kModemSays, "\r\nBUSY\r\n", false},
                {Action::kModemSays, "CONNECT\r\n", true},
                // A hang-up counts once the modem has answered it.
                {Action::kProgramWrites, "ATH\r", true},
                {Action::kModemSays, "ATH\r\r\nOK\r\n", false},
                {Action::kModemSays, "1\r", true},
                {Action::kModemSays, "47712 186 023058 UTC\r\n", true},
                // The program's own hang-up: the escape, OK, ATH, OK; the
                // next dial is no call until the modem says CONNECT.
                {Action::kProgramWrites, "+++", true},
                {Action::kModemSays, "\r\nOK\r\n", true},
                {Action::kProgramWrites, "ATH\r", true},
                {Action::kModemSays, "\r\nOK\r\n", false},
                {Action::kProgramWrites, "ATDT1202\r", false},
                {Action::kModemSays, "ATDT1202\r", false},
                {Action::kModemSays, "\r\nCONNECT 1200\r\n", true},
                {Action::kModemSays, "3\r", false},
                {Action::kModemSays, "CONNECT\r\n", true},
                {Action::kDropDtr, "", false},
                {Action::kModemSays, "CONNECT\r\n", true},
                {Action::kReopen, "", false},
            });
  EXPECT_FALSE(port.HasDtr());
}

TEST_F(TermiosSerialCarrierTest, OnAPseudoTerminalDcdOnlyNeverHasCarrier) {
  TermiosSerialPort port(pty_.Device(), "", kQuickTimings, CarrierSource::kDcd, kNoSysfs,
                         TestLockDir());
  Run(port, {{Action::kModemSays, "\r\nCONNECT 1200\r\n", false}});
}

// A modem whose lines the test sets: DCD as scripted, DTR as the port left it.
struct ModemLinesState {
  bool dcd = false;
  bool dtr = false;
};

class ScriptedModemLines final : public ModemControl {
 public:
  explicit ScriptedModemLines(ModemLinesState& state) : state_(state) {}
  ModemLineResult RaiseDtrLowerRts(int /*fd*/) override {
    state_.dtr = true;
    return {ModemLines::kReady};
  }
  void SetDtr(int /*fd*/, bool on) override { state_.dtr = on; }
  bool CarrierOn(int /*fd*/) override { return state_.dcd; }

 private:
  ModemLinesState& state_;
};

TEST_F(TermiosSerialCarrierTest, AutoTurnsToTheResultCodesWhenDcdIsUpBeforeADial) {
  ModemLinesState lines;
  lines.dcd = true;  // &C0: DCD always on
  TermiosSerialPort port(pty_.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                         TestLockDir(), std::make_unique<ScriptedModemLines>(lines));
  Run(port, {
                {Action::kModemSays, "OK\r\n", true},
                {Action::kProgramWrites, "ATDT1202\r", false},
                {Action::kModemSays, "\r\nCONNECT 1200\r\n", true},
                {Action::kModemSays, "\r\nNO CARRIER\r\n", false},
                // A new opening trusts DCD again.
                {Action::kReopen, "", true},
            });
}

TEST_F(TermiosSerialCarrierTest, AutoStaysOnDcdWhenItIsDownAtTheDial) {
  ModemLinesState lines;
  TermiosSerialPort port(pty_.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                         TestLockDir(), std::make_unique<ScriptedModemLines>(lines));
  Run(port, {
                {Action::kProgramWrites, "ATDT1202\r", false},
                {Action::kModemSays, "\r\nCONNECT 1200\r\n", false},
            });
  lines.dcd = true;
  EXPECT_TRUE(port.CarrierDetected());
}

// Closing ends a call still up: by DTR where there is one, and otherwise by
// the guarded escape and ATH, which the modem sees only while a call is up,
// each step waiting for the modem's answer.
struct ClosingCase {
  const char* name;
  bool modemLines;
  std::string modemSays;
  std::string escapeAnswer;  // what the modem says to "+++", and then
  std::string hangUpAnswer;  // to "ATH" ("": nothing)
  std::string lineGets;
  bool mayBeUp;
};

TEST_F(TermiosSerialCarrierTest, ClosingHangsUpACallStillUp) {
  const std::string ok = "\r\nOK\r\n";
  const ClosingCase cases[] = {
      {"NoDtrCallUp", false, "\r\nCONNECT 1200\r\n", ok, ok, "+++ATH\r", false},
      {"NoDtrNumeric", false, "1\r", "0\r", "3\r", "+++ATH\r", false},
      {"NoDtrNoCarrierAnswer", false, "\r\nCONNECT\r\n", ok, "\r\nNO CARRIER\r\n", "+++ATH\r",
       false},
      // A modem whose escape is disabled keeps the call; so does one that
      // does not answer ATH.
      {"NoDtrEscapeIgnored", false, "\r\nCONNECT 1200\r\n", "", "", "+++", true},
      {"NoDtrHangUpUnanswered", false, "\r\nCONNECT 1200\r\n", ok, "", "+++ATH\r", true},
      // An OK that came before the escape is no answer to it.
      {"NoDtrStaleOk", false, "\r\nCONNECT 1200\r\n\r\nOK\r\n", "", "", "+++", true},
      {"NoDtrCallEnded", false, "\r\nCONNECT 1200\r\n\r\nNO CARRIER\r\n", "", "", "", false},
      {"NoDtrNoCall", false, "OK\r\n", "", "", "", false},
      {"DtrCallUp", true, "\r\nCONNECT 1200\r\n", "", "", "", false},
  };
  for (const ClosingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ModemLinesState lines;
    lines.dcd = c.modemLines;
    std::unique_ptr<ModemControl> control;
    if (c.modemLines)
      control = std::make_unique<ScriptedModemLines>(lines);
    else
      control = std::make_unique<IoctlModemControl>();
    TermiosSerialPort port(pty_.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                           TestLockDir(), std::move(control));
    Open(port);
    ModemSays(port, c.modemSays);
    std::string lineGot;
    std::thread modem([&] {
      lineGot = pty_.Take(3, 1s);
      if (lineGot != "+++") return;
      pty_.Offer(c.escapeAnswer);
      lineGot += pty_.Take(4, 1s);
      pty_.Offer(c.hangUpAnswer);
    });
    const SteadyClock::time_point start = SteadyClock::now();
    port.Close();
    const Delay closing = Since(start);
    modem.join();
    EXPECT_EQ(lineGot + pty_.Take(16, 100ms), c.lineGets);
    EXPECT_EQ(port.LineMayBeUp(), c.mayBeUp);
    if (!c.lineGets.empty()) {
      EXPECT_GE(closing, kQuickTimings.escapeGuard);
    }
    if (c.mayBeUp) {
      EXPECT_GE(closing, kQuickTimings.escapeGuard + kQuickTimings.escapeAnswer);
    }
    EXPECT_FALSE(lines.dtr);
  }
}

TEST_F(TermiosSerialCarrierTest, DtrFollowsSetDtrAndDropsOnEveryEnding) {
  ModemLinesState lines;
  {
    TermiosSerialPort port(pty_.Device(), "", kQuickTimings, CarrierSource::kAuto, kNoSysfs,
                           TestLockDir(), std::make_unique<ScriptedModemLines>(lines));
    EXPECT_FALSE(port.HasDtr());
    Open(port);
    EXPECT_TRUE(port.HasDtr());
    EXPECT_TRUE(lines.dtr);
    port.SetDtr(false);
    EXPECT_FALSE(lines.dtr);
    port.SetDtr(true);
    EXPECT_TRUE(lines.dtr);
    port.Close();
    EXPECT_FALSE(lines.dtr);
    EXPECT_FALSE(port.HasDtr());
    Open(port);
    EXPECT_TRUE(lines.dtr);
  }
  // Destroyed open: the modem is not left off-hook.
  EXPECT_FALSE(lines.dtr);
}

}  // namespace
}  // namespace horodial::posix
