// The serial port's hang-up on a scripted line: DTR, or the guarded escape
// and ATH each awaiting the modem's answer, all in the line's virtual time.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/modem_hang_up.h"
#include "platform/sim/scripted_keyboard.h"
#include "platform/sim/scripted_serial_port.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/virtual_time.h"
#include "platform/sim/virtual_waiter.h"
#include "support/case_name.h"

namespace horodial::sim {
namespace {

using namespace std::chrono_literals;

struct Answer {
  const char* to;  // "" for none
  const char* reply;
  Delay after;
};

struct HangUpCase {
  const char* name;
  bool hasDtr;
  Answer escape;
  Answer hangUp;
  bool down;                       // what HangUp says
  const char* sent;                // all the modem saw
  std::vector<std::string> heard;  // the reply lines told
  Delay took;                      // the virtual time it took, to the millisecond
};

void PrintTo(const HangUpCase& c, std::ostream* out) { *out << c.name; }

class SerialPortHangUpTest : public ::testing::TestWithParam<HangUpCase> {
 protected:
  SerialPortHangUpTest() { line.Open(1); }
  bool HangUp() {
    return line.HangUp(waiter, clock, [&](std::string_view l) { heard.emplace_back(l); });
  }

  VirtualTime time;
  ScriptedKeyboard keys{time};
  ScriptedSerialPort line{time};
  VirtualWaiter waiter{time, keys, line};
  SimClock clock{time, UtcInstant{}};
  std::vector<std::string> heard;
};

TEST_P(SerialPortHangUpTest, EndsTheCallTheModemsWay) {
  const HangUpCase& c = GetParam();
  if (!c.hasDtr) line.WithoutDtr();
  for (const Answer& a : {c.escape, c.hangUp}) {
    if (*a.to != '\0') line.AnswerTo(a.to, a.reply, a.after);
  }
  EXPECT_EQ(HangUp(), c.down);
  EXPECT_EQ(line.Sent(), c.sent);
  EXPECT_EQ(line.DtrDrops(), c.hasDtr ? 1 : 0);
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(time.Now(), c.took);
}

constexpr Answer kNone{"", "", 0s};
constexpr Answer kOk{"+++", "\r\nOK\r\n", 1s};
constexpr Answer kNoCarrier{"ATH", "\r\nNO CARRIER\r\n", 300ms};
// The time n characters take at 120 a second, as the scripted line has it.
constexpr Delay Chars(int n) { return n * std::chrono::microseconds(1'000'000 / 120); }
// Until the OK's carriage return, and NO CARRIER's.
constexpr Delay kOkAt = 1s + Chars(5);
constexpr Delay kNoCarrierAt = 300ms + Chars(13);
constexpr Delay kGuard = kHangUpTimings.guard;
constexpr Delay kEscapeLimit = kHangUpTimings.guard + kHangUpTimings.escapeAnswer;

INSTANTIATE_TEST_SUITE_P(
    Lines, SerialPortHangUpTest,
    ::testing::Values(HangUpCase{"DtrDroppedForItsTime", true, kNone, kNone, true, "", {}, 1000ms},
                      HangUpCase{"EscapeThenAthAnswered",
                                 false,
                                 kOk,
                                 kNoCarrier,
                                 true,
                                 "+++ATH\r",
                                 {"OK", "NO CARRIER"},
                                 kGuard + kOkAt + kNoCarrierAt},
                      // What comes before the OK (the call's last data) is passed over but told.
                      HangUpCase{"DataBeforeTheOkPassedOver",
                                 false,
                                 {"+++", "UTC 12:00\r\nOK\r\n", 1s},
                                 kNoCarrier,
                                 true,
                                 "+++ATH\r",
                                 {"UTC 12:00", "OK", "NO CARRIER"},
                                 kGuard + 1s + Chars(14) + kNoCarrierAt},
                      HangUpCase{"EscapeUnansweredSendsNoAth",
                                 false,
                                 kNone,
                                 kNone,
                                 false,
                                 "+++",
                                 {},
                                 kGuard + kEscapeLimit},
                      HangUpCase{"EscapeRefused",
                                 false,
                                 {"+++", "\r\nERROR\r\n", 1s},
                                 kNone,
                                 false,
                                 "+++",
                                 {"ERROR"},
                                 kGuard + kEscapeLimit},
                      HangUpCase{"AthUnanswered",
                                 false,
                                 kOk,
                                 kNone,
                                 false,
                                 "+++ATH\r",
                                 {"OK"},
                                 kGuard + kOkAt + kHangUpTimings.hangUpAnswer},
                      // A reply cut off by the limit is still told.
                      HangUpCase{"AthAnswerCutOff",
                                 false,
                                 kOk,
                                 {"ATH", "NO CARR", 0s},
                                 false,
                                 "+++ATH\r",
                                 {"OK", "NO CARR"},
                                 kGuard + kOkAt + kHangUpTimings.hangUpAnswer}),
    testing::CaseName());

// A key waiting unread must not wake the answer's wait again and again: the
// hang-up reads no keys.
TEST_F(SerialPortHangUpTest, AKeyWaitingDoesNotWakeTheWaits) {
  struct CountingObserver final : WaitObserver {
    void OnWait(bool /*idle*/) override {
      if (++waits > 100) throw SimulationStopped{};
    }
    int waits = 0;
  } observer;
  waiter.SetObserver(&observer);
  keys.Press("x");
  line.WithoutDtr();
  line.AnswerTo("+++", "\r\nOK\r\n", 1s);
  EXPECT_FALSE(HangUp());
  EXPECT_LT(observer.waits, 100);
  EXPECT_TRUE(keys.KeyReady());
  EXPECT_EQ(line.Sent(), "+++ATH\r");
}

}  // namespace
}  // namespace horodial::sim
