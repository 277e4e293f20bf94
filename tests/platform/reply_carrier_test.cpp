/*
 * Checks how a carrier signal is worked out from the characters passing between a program and its
 * modem. The first tests feed ReplyCarrier received and written text and look at the carrier it
 * concludes from result codes, hang-up commands and a DTR drop. The later ones drive
 * SerialCarrier, which chooses between the DCD line and those replies, and may change its choice
 * when a dial command is written. Tables hold most of the cases, and each case starts with a new
 * object, so only the events within a case build on each other.
 */
#include "platform/posix/reply_carrier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/serial_carrier.h"

namespace horodial::posix {
namespace {

TEST(ReplyCarrierCommandTest, TellsDialAndHangUpCommandLines) {
  struct Case {
    const char* line;
    bool dial;
    bool hangUp;
  };
  // Letter case and spaces after AT do not matter, and a dial may follow other commands: in
  // ATS7=60DT1202 the register setting is passed over before the D counts. A hang-up must stand
  // alone, so ATHZ is not one.
  const Case cases[] = {
      {"ATDT1202", true, false},      {"ATD 5551234", true, false},
      {"atdp0123", true, false},      {"ATX4DT1202", true, false},
      {"ATS7=60DT1202", true, false}, {"AT&D2", false, false},  // the DTR option, not a dial
      {"AT&D2DT5", true, false},      {"DT1202", false, false},
      {"AT", false, false},           {"ATZ", false, false},
      {"ATH", false, true},           {"ath0", false, true},
      {"AT H0", false, true},         {"ATH1", false, false},  // off-hook
      {"ATHZ", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDialCommand(c.line), c.dial) << c.line;
    EXPECT_EQ(IsHangUpCommand(c.line), c.hangUp) << c.line;
  }
}

// What the line did, in order: received or written characters, or DTR
// dropped ("" with hangUp).
struct Event {
  // True for text the program sent to the modem, false for text that came from it.
  bool written;
  std::string text;
};

TEST(ReplyCarrierTest, FollowsResultCodesAtTheStartOfALine) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    bool carrier;
  };
  // A word code counts only from the start of a line and once that line has ended, so a bare
  // "\r\nCONNECT" leaves the carrier down, while "CONN" and "ECT 1200\r\n" in two reads raise it.
  // A numeric code must be the whole line: 47712 and "3 4" change nothing, though 3 alone lowers
  // the carrier. A written ATH has no effect until its line has ended and the modem has answered.
  const Case cases[] = {
      {"connect", {{false, "\r\nCONNECT 1200\r\n"}}, true},
      {"after a ring", {{false, "RING\r\n\r\nCONNECT\r\n"}}, true},
      {"lower case", {{false, "connect 2400\r"}}, true},
      {"with a protocol", {{false, "\r\nCARRIER 1200\r\n\r\nCONNECT 1200/ARQ\r\n"}}, true},
      {"split over two reads", {{false, "\r\nCONN"}, {false, "ECT 1200\r\n"}}, true},
      {"told when the line ends", {{false, "\r\nCONNECT"}}, false},
      {"in the middle of a line", {{false, "\r\nNOT CONNECTED\r\n"}}, false},
      {"after other text", {{false, "XCONNECT\r\n"}}, false},
      {"no carrier", {{false, "CONNECT\r\n"}, {false, "\r\nNO CARRIER\r\n"}}, false},
      {"busy", {{false, "CONNECT\r\nBUSY\r\n"}}, false},
      {"no dialtone", {{false, "CONNECT\r\nNO DIALTONE\r\n"}}, false},
      {"no answer", {{false, "CONNECT\r\nNO ANSWER\r\n"}}, false},
      {"a code split over lines", {{false, "CONNECT\r\nNO\r\nCARRIER\r\n"}}, true},
      {"a code in data", {{false, "CONNECT\r\n12:00 BUSY\r\n"}}, true},
      // Numeric codes end in a carriage return alone.
      {"numeric connect", {{false, "1\r"}}, true},
      {"numeric connect 2400", {{false, "10\r"}}, true},
      {"numeric no carrier", {{false, "1\r"}, {false, "3\r"}}, false},
      {"numeric busy", {{false, "10\r7\r"}}, false},
      {"numeric, split", {{false, "1"}, {false, "0\r"}}, true},
      {"a time-signal line is no code", {{false, "1\r47712 186 023058 UTC\r\n"}}, true},
      {"digits in data", {{false, "1\r\n47712\r\n3 4\r\n"}}, true},
      // A hang-up lowers it once the modem has answered.
      {"hang-up answered",
       {{false, "CONNECT\r\n"}, {true, "ATH\r"}, {false, "ATH\r\r\nOK\r\n"}},
       false},
      {"hang-up answered no carrier",
       {{false, "CONNECT\r\n"}, {true, "ATH\r"}, {false, "\r\nNO CARRIER\r\n"}},
       false},
      {"hang-up answered numeric", {{false, "1\r"}, {true, "ATH0\r"}, {false, "0\r"}}, false},
      {"hang-up in pieces",
       {{false, "CONNECT\r\n"}, {true, "at"}, {true, "h0\r"}, {false, "\r\nOK\r\n"}},
       false},
      {"hang-up not answered", {{false, "CONNECT\r\n"}, {true, "ATH\r"}}, true},
      {"hang-up not ended", {{false, "CONNECT\r\n"}, {true, "ATH"}, {false, "\r\nOK\r\n"}}, true},
      {"other command", {{false, "CONNECT\r\n"}, {true, "ATH1\r"}, {false, "\r\nOK\r\n"}}, true},
      {"OK without a hang-up", {{false, "CONNECT\r\n"}, {false, "\r\nOK\r\n"}}, true},
      {"connect again", {{true, "ATH\r"}, {false, "\r\nOK\r\n"}, {false, "CONNECT\r\n"}}, true},
      // The escape, its OK, then ATH and its OK: the program's own hang-up.
      {"escape then hang-up",
       {{false, "CONNECT\r\n"},
        {true, "+++"},
        {false, "\r\nOK\r\n"},
        {true, "ATH\r"},
        {false, "\r\nOK\r\n"}},
       false},
      // A modem that ignores the escape passes it and ATH on as data.
      {"escape ignored", {{false, "CONNECT\r\n"}, {true, "+++"}, {true, "ATH\r"}}, true},
  };
  for (const Case& c : cases) {
    ReplyCarrier replies;
    for (const Event& event : c.events) {
      // Written returns a bool and Received nothing, so the cast gives both branches the same
      // type. The result of Written has a test of its own below.
      event.written ? static_cast<void>(replies.Written(event.text)) : replies.Received(event.text);
    }
    EXPECT_EQ(replies.Carrier(), c.carrier) << c.name;
  }
}

TEST(ReplyCarrierTest, DroppingDtrLowersIt) {
  ReplyCarrier replies;
  replies.Received("CONNECT\r\n");
  // Unlike a written ATH, this needs no answer from the modem: the carrier is down right after the
  // call.
  replies.HangUp();
  EXPECT_FALSE(replies.Carrier());
}

// A line the hang-up cut short is dropped: the line end of the next reply
// does not make a CONNECT of it.
TEST(ReplyCarrierTest, AHalfLineBeforeTheHangUpIsNoAnswer) {
  ReplyCarrier replies;
  replies.Received("\r\nCONNECT 12");
  replies.HangUp();
  // Were the half line kept, "CONNECT 12" and "00" would join into CONNECT 1200 and raise the
  // carrier.
  replies.Received("00\r\nOK\r\n");
  EXPECT_FALSE(replies.Carrier());
}

TEST(ReplyCarrierTest, WrittenTellsWhenADialLineEnds) {
  ReplyCarrier replies;
  // No line end yet, so the dial is not reported. The next call ends the line, and the two pieces
  // together read ATDT1202.
  EXPECT_FALSE(replies.Written("ATDT12"));
  EXPECT_TRUE(replies.Written("02\r"));
  EXPECT_FALSE(replies.Written("ATZ\rATH\r"));
  // One call may end several lines; a dial among them is enough for true, while ATZ and ATH above
  // give false.
  EXPECT_TRUE(replies.Written("ATZ\rATDT1202\r"));
}

// --- Where the carrier comes from --------------------------------------------

// One step on an open line: DCD as it stands, then characters received or
// written; the carrier the port reports afterwards.
struct Step {
  // Held for the whole step: it is the level seen both while the text is handled and when the
  // carrier is asked for.
  bool dcd;
  Event event;
  bool carrier;
};

struct SourceCase {
  const char* name;
  CarrierSource source;
  // Passed to Opened. When false, the automatic source has no DCD to follow and uses the replies
  // from the start.
  bool modemLines;
  std::vector<Step> steps;
};

TEST(SerialCarrierTest, ChoosesBetweenDcdAndTheResultCodes) {
  // In the forced-on case DCD is up with no call made, so the carrier first reads true. Ending
  // ATDT1202 in that state moves the source to the replies: false at once, true after CONNECT,
  // false after NO CARRIER, though DCD stays up throughout. If CONNECT was received before the
  // dial, DCD up is what a call should show, and the source stays on DCD.
  const SourceCase cases[] = {
      {"DCD only",
       CarrierSource::kDcd,
       true,
       {{true, {false, ""}, true}, {false, {false, "CONNECT\r\n"}, false}}},
      {"replies only, DCD ignored",
       CarrierSource::kReplies,
       true,
       {{true, {false, ""}, false}, {false, {false, "CONNECT\r\n"}, true}}},
      {"auto follows DCD",
       CarrierSource::kAuto,
       true,
       {{false, {false, "CONNECT\r\n"}, false}, {true, {false, "NO CARRIER\r\n"}, true}}},
      {"auto without modem lines follows the replies",
       CarrierSource::kAuto,
       false,
       {{false, {false, ""}, false}, {false, {false, "CONNECT\r\n"}, true}}},
      {"auto: DCD up before a dial is DCD forced on",
       CarrierSource::kAuto,
       true,
       {{true, {false, ""}, true},
        {true, {true, "ATDT1202\r"}, false},
        {true, {false, "CONNECT 1200\r\n"}, true},
        {true, {false, "NO CARRIER\r\n"}, false}}},
      {"auto: DCD down at the dial stays on DCD",
       CarrierSource::kAuto,
       true,
       {{false, {true, "ATDT1202\r"}, false},
        {false, {false, "CONNECT\r\n"}, false},
        {true, {false, ""}, true}}},
      {"auto: a dial during a call stays on DCD",
       CarrierSource::kAuto,
       true,
       {{true, {false, "CONNECT\r\n"}, true},
        {true, {true, "ATD5\r"}, true},
        {true, {false, "NO CARRIER\r\n"}, true}}},
      {"auto: a command that is no dial stays on DCD",
       CarrierSource::kAuto,
       true,
       {{true, {true, "AT&D2\r"}, true}, {true, {false, ""}, true}}},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One object serves all steps of a case, since a dial in one step decides which source the
    // later steps follow.
    SerialCarrier carrier(c.source);
    carrier.Opened(c.modemLines);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const auto dcd = [&] { return step.dcd; };
      // Only Written is given the DCD reader, because the level matters at the moment a dial line
      // ends.
      if (step.event.written) {
        carrier.Written(step.event.text, dcd);
      } else {
        carrier.Received(step.event.text);
      }
      EXPECT_EQ(carrier.Detected(dcd), step.carrier) << "step " << i;
    }
  }
}

TEST(SerialCarrierTest, ANewOpeningStartsOverOnDcd) {
  SerialCarrier carrier(CarrierSource::kAuto);
  const auto dcdUp = [] { return true; };
  carrier.Opened(true);
  carrier.Written("ATDT1202\r", dcdUp);
  carrier.Received("CONNECT\r\n");
  carrier.Opened(true);
  // Both levels are checked because the replies would give the same answer for either one; only a
  // port back on DCD passes both.
  EXPECT_TRUE(carrier.Detected(dcdUp));
  EXPECT_FALSE(carrier.Detected([] { return false; }));
}

}  // namespace
}  // namespace horodial::posix
