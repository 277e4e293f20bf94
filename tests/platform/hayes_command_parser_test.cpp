/*
 * Checks the two steps in which a modem command line is read, both by tables of input text and
 * expected result. ParseHayesLine turns the text after AT into a list of commands, or gives
 * nothing at all if one of them is bad. A dial command takes the rest of the line along as raw
 * text, and ParseHayesDial reads that later, given the dialling method in force. So a line can
 * pass the first step and still fail in the second.
 */
#include "platform/sim/hayes_command_parser.h"

#include <gtest/gtest.h>

#include <ostream>

namespace horodial::sim {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// HayesCommand and not in the unnamed one below.
void PrintTo(const HayesCommand& c, std::ostream* os) {
  *os << "{kind " << static_cast<int>(c.kind) << ", value " << c.value << ", reg " << c.reg
      << ", dial \"" << c.dial << "\"}";
}

namespace {

using Kind = HayesCommand::Kind;

// The defaults are what the parser gives for a part that was left out: value 0, and register -1
// where no register was named. "S?" is thus expected as register -1, which leaves the choice to an
// earlier "S9".
HayesCommand Cmd(Kind kind, int value = 0, int reg = -1, std::string dial = "") {
  HayesCommand command;
  command.kind = kind;
  command.value = value;
  command.reg = reg;
  command.dial = std::move(dial);
  return command;
}

HayesCommand Dial(std::string dial) { return Cmd(Kind::kDial, 0, -1, std::move(dial)); }

// Some commands end the reading of a line. D keeps all that follows, with its case and blanks, so
// "E0dt555 0140E1" has no second echo command. Nothing after Z or A is read either: "Z0 X9"
// passes, though "X9" alone is refused.
TEST(HayesCommandParser, ReadsEveryCommandOfALine) {
  struct Case {
    std::string_view body;
    HayesCommandLine commands;
  };
  const Case cases[] = {
      {"", {}},
      {"E1F1M1Q0V1S0=0",
       {Cmd(Kind::kEcho, 1), Cmd(Kind::kDuplex, 1), Cmd(Kind::kSpeakerMode, 1),
        Cmd(Kind::kQuiet, 0), Cmd(Kind::kVerbose, 1), Cmd(Kind::kSetRegister, 0, 0)}},
      {"e0 v0", {Cmd(Kind::kEcho, 0), Cmd(Kind::kVerbose, 0)}},
      {"E", {Cmd(Kind::kEcho, 0)}},
      {"M3L0M0L3",
       {Cmd(Kind::kSpeakerMode, 3), Cmd(Kind::kSpeakerLevel, 0), Cmd(Kind::kSpeakerMode, 0),
        Cmd(Kind::kSpeakerLevel, 3)}},
      {"HH0", {Cmd(Kind::kHangUp), Cmd(Kind::kHangUp)}},
      {"I3I", {Cmd(Kind::kIdentify, 3), Cmd(Kind::kIdentify, 0)}},
      {"S7=45S3?", {Cmd(Kind::kSetRegister, 45, 7), Cmd(Kind::kShowRegister, 0, 3)}},
      {"s27=255", {Cmd(Kind::kSetRegister, 255, 27)}},
      {"S2=", {Cmd(Kind::kSetRegister, 0, 2)}},
      {"S 12 = 7", {Cmd(Kind::kSetRegister, 7, 12)}},
      {"S9S?S=4",
       {Cmd(Kind::kSelectRegister, 0, 9), Cmd(Kind::kShowRegister), Cmd(Kind::kSetRegister, 4)}},
      {"&F", {Cmd(Kind::kFactoryReset)}},
      {"&f0E0", {Cmd(Kind::kFactoryReset), Cmd(Kind::kEcho, 0)}},
      {"&C0&c1", {Cmd(Kind::kDcdMode, 0), Cmd(Kind::kDcdMode, 1)}},
      {"&D&D1&d3", {Cmd(Kind::kDtrMode, 0), Cmd(Kind::kDtrMode, 1), Cmd(Kind::kDtrMode, 3)}},
      {"& D2", {Cmd(Kind::kDtrMode, 2)}},
      {"OO0o1H",
       {Cmd(Kind::kOnline), Cmd(Kind::kOnline), Cmd(Kind::kOnline, 1), Cmd(Kind::kHangUp)}},
      {"ZE0", {Cmd(Kind::kReset)}},
      {"Z0 X9", {Cmd(Kind::kReset)}},
      {"AE1", {Cmd(Kind::kAnswer)}},
      {"DT5550140", {Dial("T5550140")}},
      {"E0dt555 0140E1", {Cmd(Kind::kEcho, 0), Dial("t555 0140E1")}},
      {"D", {Dial("")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::optional<HayesCommandLine> parsed = ParseHayesLine(c.body);
    // An assertion, since the next line dereferences the optional; a failure ends the test and the
    // remaining cases are not run.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.commands);
  }
}

// A good command before or after the bad one does not help, as in "E0X1". Digits are read as one
// number, so "E10" is echo 10 and not E1 followed by 0. "S28=0" and "S0=256" lie one past the
// highest register and value accepted above, and the very long numbers must be refused rather than
// wrap round into the range.
TEST(HayesCommandParser, RefusesTheWholeLineForOneBadCommand) {
  const std::string_view bad[] = {
      "X9",
      "Y9",
      "E0X1",
      "E2",
      "V2",
      "Q2",
      "F2",
      "M4",
      "L4",
      "H1",
      "Z1",
      "I4",
      "E10",
      "S28=0",
      "S0=256",
      "S",
      "S0=99999999999999999999",
      "S99999999999999999999?",
      "&",
      "&G",
      "&F1",
      "&C2",
      "&D4",
      "O2",
      "E0&",
      "!",
      "E0 V9",
      "+++",
  };
  for (std::string_view body : bad) {
    SCOPED_TRACE(body);
    EXPECT_FALSE(ParseHayesLine(body).has_value());
  }
}

// Builds the expected reading of a dial string field by field.
struct DialOf {
  // Starts as a default HayesDial, with pulse as the method and all counts at zero, so a case
  // names only what differs.
  HayesDial dial;
  DialOf& Digits(std::string digits) { return dial.digits = std::move(digits), *this; }
  DialOf& Tone(int digits) { return dial.toneDigits = digits, *this; }
  // A pulse digit costs as many pulses as its value, and 0 costs ten: "5550140" gives
  // 5+5+5+10+1+4+10 = 40.
  DialOf& Pulse(int digits, int pulses) {
    dial.pulseDigits = digits;
    dial.pulses = pulses;
    return *this;
  }
  DialOf& Waits(int pauses, int dialTones, int quietAnswers, int flashes) {
    dial.pauses = pauses;
    dial.dialToneWaits = dialTones;
    dial.quietAnswerWaits = quietAnswers;
    dial.flashes = flashes;
    return *this;
  }
  DialOf& EndsInTone(bool tone) { return dial.tone = tone, *this; }
  DialOf& StaysInCommandMode() { return dial.stayInCommandMode = true, *this; }
};

// The method in force before counts until a T or P changes it, and the one in force at the end is
// reported: "P9WT12" pulses one digit, sends two as tones and ends in tone. Pulse dialling drops *
// and #, so "P*5#" leaves only the 5. Reading stops at the semicolon, so the X9 in "T5;X9" does no
// harm.
TEST(HayesDialString, ReadsTheDigitsAndWhatTheModemWaitsFor) {
  struct Case {
    std::string_view text;
    bool tone;  // the method in force before
    HayesDial dial;
  };
  const Case cases[] = {
      {"T15555550140", false, DialOf().Digits("15555550140").Tone(11).EndsInTone(true).dial},
      {"t1 (555) 555-0140", false, DialOf().Digits("15555550140").Tone(11).EndsInTone(true).dial},
      {"5550140", true, DialOf().Digits("5550140").Tone(7).EndsInTone(true).dial},
      {"5550140", false, DialOf().Digits("5550140").Pulse(7, 40).dial},
      {"P190", true, DialOf().Digits("190").Pulse(3, 20).dial},
      {"P*5#", false, DialOf().Digits("5").Pulse(1, 5).dial},
      {"T*70,,5#", false, DialOf().Digits("*705#").Tone(5).Waits(2, 0, 0, 0).EndsInTone(true).dial},
      {"P9WT12", false,
       DialOf().Digits("912").Pulse(1, 9).Tone(2).Waits(0, 1, 0, 0).EndsInTone(true).dial},
      {"T5@!w", false, DialOf().Digits("5").Tone(1).Waits(0, 1, 1, 1).EndsInTone(true).dial},
      {"T55;", false, DialOf().Digits("55").Tone(2).EndsInTone(true).StaysInCommandMode().dial},
      {"T5;X9", false, DialOf().Digits("5").Tone(1).EndsInTone(true).StaysInCommandMode().dial},
      {"", true, DialOf().EndsInTone(true).dial},
      {"tP", true, DialOf().dial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<HayesDial> read = ParseHayesDial(c.text, c.tone);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, c.dial);
  }
}

// The line parser lets such text through after a D, so this is where it is caught.
TEST(HayesDialString, RefusesCharactersItDoesNotKnow) {
  for (std::string_view text : {"T555X0140", "T555.0140", "T5550140E1", "R5", "T5/", "T5\t5"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseHayesDial(text, true).has_value());
  }
}

}  // namespace
}  // namespace horodial::sim
