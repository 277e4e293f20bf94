/*
 * Drives a HayesModem directly, with the tests supplying the time of each byte, so no real clock
 * is involved. Most tests are tables of writes and the expected reply, run by Conversation, which
 * leaves long pauses and compares only the text. Tests about delays use SendLine instead and look
 * at NextOutputAt and at the time stamped on each byte from TakeOutput. In both, a byte is given
 * to Receive at its arrival time, and RunUntil then lets the answers that have fallen due come
 * out.
 */
#include "platform/sim/hayes_modem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "hayes_test_constants.h"
#include "platform/sim/hayes_line_editor.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {
namespace {

using namespace hayes_test;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr Delay kPause = seconds(120);  // longer than anything the modem does

std::string Text(const std::vector<TimedByte>& bytes) {
  std::string text;
  for (const TimedByte& b : bytes) text += static_cast<char>(b.byte);
  return text;
}

// Hands each write to the modem character by character at line speed, with a
// long pause after each, and returns everything the modem sent.
std::string Conversation(HayesModem& modem, const std::vector<std::string>& writes) {
  Delay at{0};
  std::string sent;
  for (const std::string& write : writes) {
    for (char c : write) {
      // Time moves on before the character is handed over, because a character counts as received
      // when it has fully crossed the line.
      at += kCharacter;
      modem.Receive(static_cast<std::uint8_t>(c), at);
    }
    at += kPause;
    // An answer comes out only once the modem has been run past its due time; without this step
    // TakeOutput would return little more than the echo.
    modem.RunUntil(at);
    sent += Text(modem.TakeOutput());
  }
  return sent;
}

struct Case {
  const char* name;
  std::vector<std::string> writes;
  std::string reply;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new modem for each case, so that settings such as E0 or Q1 do not carry over to the next
    // row.
    HayesModem modem;
    EXPECT_EQ(Conversation(modem, c.writes), c.reply);
  }
}

// Characters are echoed as they arrive, before their line is carried out, so ATE0 still shows
// itself. The result is formed after the commands have run: ATV0 already answers with the digit 0,
// and ATQ1 hides its own OK. In numeric form 0 is OK and 4 is ERROR.
TEST(HayesModem, EchoVerboseAndQuiet) {
  RunCases({
      {"empty line", {"AT\r"}, "AT\r" + kOk},
      {"reset", {"ATZ\r"}, "ATZ\r" + kOk},
      {"echo off: its own line is echoed, later ones not",
       {"ATE0\r", "AT\r"},
       "ATE0\r" + kOk + kOk},
      {"echo on again", {"ATE0\r", "ATE1\r", "AT\r"}, "ATE0\r" + kOk + kOk + "AT\r" + kOk},
      {"numeric results", {"ATV0\r", "AT\r"}, "ATV0\r0\rAT\r0\r"},
      {"numeric error", {"ATV0\r", "ATX9\r"}, "ATV0\r0\rATX9\r4\r"},
      {"verbose again", {"ATV0\r", "ATV1\r"}, "ATV0\r0\rATV1\r" + kOk},
      {"quiet", {"ATQ1\r", "AT\r", "ATX\r"}, "ATQ1\rAT\rATX\r"},
      {"quiet ends", {"ATQ1\r", "ATQ0\r"}, "ATQ1\rATQ0\r" + kOk},
      {"the program's set-up line", {"ATE1F1M1Q0V1S0=0\r"}, "ATE1F1M1Q0V1S0=0\r" + kOk},
      {"several commands", {"ATE0V0Q0\r"}, "ATE0V0Q0\r0\r"},
      {"lower case", {"atz\r", "ate0\r", "at\r"}, "atz\r" + kOk + "ate0\r" + kOk + kOk},
      {"mixed case and spaces", {"aT e0 V0\r"}, "aT e0 V0\r0\r"},
  });
}

// A modem of its own make: the stored profile it starts with is what Z
// brings back, and a line it does not know gets ERROR and does nothing.
TEST(HayesModem, TheStoredProfileAndARefusedLineOfItsSetup) {
  HayesModemSetup setup;
  setup.stored.echo = false;
  setup.stored.verbose = false;
  setup.stored.registers[7] = 45;
  setup.refusedLine = "E1F1M1Q0V1S0=0";
  // In the second case E1V1 is not echoed, since the stored profile has echo off, but its result
  // is already in words. ATZ is then echoed, and its result is the digit 0 because the profile is
  // back before the result is formed. The refused line is written in the setup without its AT.
  const Case cases[] = {
      {"numeric and no echo from the start", {"AT\r", "ATS7?\r"}, "0\r045\r\n0\r"},
      {"Z brings them back", {"ATE1V1\r", "ATZ\r", "AT\r"}, "\r\nOK\r\nATZ\r0\r0\r"},
      {"the refused line, in either case, and nothing of it done",
       {"ATE1F1M1Q0V1S0=0\r", "ate1f1m1q0v1s0=0\r", "AT\r"},
       "4\r4\r0\r"},
      {"a line like it is not refused", {"ATE1F1M1Q0V1S0=1\r"}, "\r\nOK\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HayesModem modem(setup, {}, nullptr);
    EXPECT_EQ(Conversation(modem, c.writes), c.reply);
  }
}

// Commands on a line run from left to right, so S0=2S0? shows the new value, and naming a register
// without a value, as in S12S?, only selects it for the question mark. New S3 and S4 values shape
// the result of the very line that sets them: after S3=64 the OK is framed with @, although that
// line itself still ended with a carriage return. With S5=95 the underscore removes the X, which
// would otherwise give ERROR.
TEST(HayesModem, ResetsAndRegisters) {
  RunCases({
      {"Z restores echo and verbose results",
       {"ATE0V0\r", "ATZ\r", "AT\r"},
       "ATE0V0\r0\r" + kOk + "AT\r" + kOk},
      {"Z restores registers",
       {"ATS7=45\r", "ATZ\r", "ATS7?\r"},
       "ATS7=45\r" + kOk + "ATZ\r" + kOk + "ATS7?\r\r\n050\r\n" + kOk},
      {"&F restores factory settings",
       {"ATE0S7=1\r", "AT&F\r", "ATS7?\r"},
       "ATE0S7=1\r" + kOk + kOk + "ATS7?\r\r\n050\r\n" + kOk},
      {"a register shown", {"ATS0?\r"}, "ATS0?\r\r\n000\r\n" + kOk},
      {"a register set then shown", {"ATS0=2S0?\r"}, "ATS0=2S0?\r\r\n002\r\n" + kOk},
      {"three digits for large values", {"ATS9=255S9?\r"}, "ATS9=255S9?\r\r\n255\r\n" + kOk},
      {"S? shows the register named last", {"ATS12S?\r"}, "ATS12S?\r\r\n050\r\n" + kOk},
      {"information in numeric form", {"ATV0S3?\r"}, "ATV0S3?\r013\r\n0\r"},
      {"information shown while quiet", {"ATQ1S4?\r"}, "ATQ1S4?\r\r\n010\r\n"},
      {"S3 ends lines and frames results", {"ATS3=64\r", "AT@"}, "ATS3=64\r@\nOK@\nAT@@\nOK@\n"},
      {"S4 frames results", {"ATS4=33\r"}, "ATS4=33\r\r!OK\r!"},
      {"S5 is the backspace", {"ATS5=95\r", "ATX_\r"}, "ATS5=95\r" + kOk + "ATX_\r" + kOk},
  });
}

TEST(HayesModem, LineEditing) {
  // The limit counts the characters after AT, so this text fits exactly and one more E makes the
  // whole line an error.
  const std::string longest(HayesLineEditor::kLongestLine, 'E');
  // Echo shows what was typed, including characters that editing later removes. In the control
  // character case the literal is split before the 0, because a hex escape takes in all hex digits
  // that follow and \x07 would swallow it. A/ acts at once, without a carriage return, and repeats
  // the last line whether it succeeded or failed.
  RunCases({
      {"backspace takes back a character", {"ATE1X\b\r"}, "ATE1X\b\r" + kOk},
      {"backspace over AT starts over", {"AT\b\bATS0?\r"}, "AT\b\bATS0?\r\r\n000\r\n" + kOk},
      {"a backspace after A takes the A away", {"A\bT\r"}, "A\bT\r"},
      {"text before AT is ignored", {"xyz AT\r"}, "xyz AT\r" + kOk},
      {"AAT is a command line", {"AAT\r"}, "AAT\r" + kOk},
      {"a carriage return alone is no command", {"\r"}, "\r"},
      {"other control characters are ignored",
       {"ATE\x01\x07"
        "0\r",
        "AT\r"},
       "ATE\x01\x07"
       "0\r" +
           kOk + kOk},
      {"A/ runs the last line again",
       {"ATS0=3S0?\r", "A/"},
       "ATS0=3S0?\r\r\n003\r\n" + kOk + "A/\r\n003\r\n" + kOk},
      {"A/ repeats a line that failed", {"ATX\r", "a/"}, "ATX\r" + kError + "a/" + kError},
      {"A/ before any line", {"A/"}, "A/" + kOk},
      {"the longest line", {"AT" + longest + "\r"}, "AT" + longest + "\r" + kOk},
      {"a line too long",
       {"AT" + longest + "E\r", "AT\r"},
       "AT" + longest + "E\r" + kError + "AT\r" + kOk},
  });
}

// A line is checked as a whole before any of it runs: after ATE0X9 the next AT is still echoed, so
// the E0 had no effect. These modems have no network, so dialling and answering both end in NO
// CARRIER, which is 3 in numeric form.
TEST(HayesModem, ErrorsAndCalls) {
  RunCases({
      {"unknown commands", {"ATX9Y9\r"}, "ATX9Y9\r" + kError},
      {"garbage", {"AT#$%\r"}, "AT#$%\r" + kError},
      {"a bad line runs none of its commands",
       {"ATE0X9\r", "AT\r"},
       "ATE0X9\r" + kError + "AT\r" + kOk},
      {"hang up", {"ATH\r", "ATH0\r"}, "ATH\r" + kOk + "ATH0\r" + kOk},
      {"identification", {"ATI\r"}, "ATI\r\r\n1200\r\n" + kOk},
      {"dial", {kDialTimeLine}, kDialTimeLine + kNoCarrier},
      {"dial in numeric form", {"ATV0DT5550140\r"}, "ATV0DT5550140\r3\r"},
      {"answer", {"ATA\r"}, "ATA\r" + kNoCarrier},
      {"commands work after a call",
       {"ATD5550140\r", "AT\r"},
       "ATD5550140\r" + kNoCarrier + "AT\r" + kOk},
  });
}

TEST(HayesModem, EachIdentificationIsItsOwnInformationText) {
  std::vector<std::string> texts;
  for (char digit : std::string("0123")) {
    HayesModem modem;
    const std::string line = std::string("ATE0I") + digit + "\r";
    // The E0 acts only after its own line has been echoed, so the echo is cut off here by its
    // length.
    const std::string reply = Conversation(modem, {line}).substr(line.size());
    // Four characters are the line ends before and after the text, so a longer reply has at least
    // one character of text. Stopping here also keeps the subtraction below from wrapping around
    // on a short reply.
    ASSERT_GT(reply.size(), 4 + kOk.size()) << digit;
    EXPECT_EQ(reply.substr(0, 2), "\r\n") << digit;
    EXPECT_EQ(reply.substr(reply.size() - 2 - kOk.size()), "\r\n" + kOk) << digit;
    texts.push_back(reply);
  }
  for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_NE(texts[i], texts[i - 1]);
}

// Sends a line at line speed from `start`; returns when its last character arrived.
Delay SendLine(HayesModem& modem, std::string_view line, Delay start) {
  Delay at = start;
  for (char c : line) {
    at += kCharacter;
    modem.Receive(static_cast<std::uint8_t>(c), at);
  }
  return at;
}

TEST(HayesModem, EchoesAtOnceAndAnswersAfterItsDelay) {
  struct TimingCase {
    std::string_view line;
    Delay delay;
  };
  const TimingCase cases[] = {{"AT\r", kCommandDelay},
                              {"ATX\r", kCommandDelay},
                              {"ATZ\r", kResetDelay},
                              {"ATA\r", seconds(50)}};  // S7: the wait for a carrier
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.line);
    HayesModem modem;
    const Delay end = SendLine(modem, c.line, Delay{0});
    // The echo is there without RunUntil, because Receive produces it at the moment the character
    // arrives.
    const std::vector<TimedByte> echo = modem.TakeOutput();
    ASSERT_EQ(echo.size(), c.line.size());
    for (std::size_t i = 0; i < echo.size(); ++i) {
      EXPECT_EQ(echo[i].at, kCharacter * static_cast<int>(i + 1));
    }
    ASSERT_EQ(modem.NextOutputAt(), end + c.delay);
    // One nanosecond before the due time nothing may come out, and at the due time the whole
    // answer must.
    modem.RunUntil(end + c.delay - std::chrono::nanoseconds(1));
    EXPECT_TRUE(modem.TakeOutput().empty());
    modem.RunUntil(end + c.delay);
    const std::vector<TimedByte> answer = modem.TakeOutput();
    ASSERT_FALSE(answer.empty());
    // The modem stamps all bytes of an answer with the same time; spacing them out at line speed
    // is not its task.
    for (const TimedByte& b : answer) EXPECT_EQ(b.at, end + c.delay);
  }
}

TEST(HayesModem, IgnoresWhatArrivesWhileItResets) {
  HayesModem modem;
  const Delay end = SendLine(modem, "ATZ\r", Delay{0});
  SendLine(modem, "AT\r", end);  // all of it before the reset is over
  modem.RunUntil(end + seconds(1));
  EXPECT_EQ(Text(modem.TakeOutput()), "ATZ\r" + kOk);
  SendLine(modem, "AT\r", end + seconds(1));
  modem.RunUntil(end + seconds(2));
  EXPECT_EQ(Text(modem.TakeOutput()), "AT\r" + kOk);
}

TEST(HayesModem, ACharacterDuringACallHangsUp) {
  HayesModem modem;
  const Delay end = SendLine(modem, kDialTimeLine, Delay{0});
  modem.TakeOutput();
  // Half a second into the wait for a carrier, which would otherwise last 50 seconds.
  const Delay key = end + milliseconds(500);
  modem.Receive('x', key);
  EXPECT_EQ(modem.NextOutputAt(), key + kCommandDelay);
  // Runs far beyond the 50 seconds, so a second NO CARRIER from the abandoned wait would show up
  // in the text.
  modem.RunUntil(end + kPause);
  const std::vector<TimedByte> answer = modem.TakeOutput();
  EXPECT_EQ(Text(answer), kNoCarrier);  // the x is not echoed
  ASSERT_FALSE(answer.empty());
  EXPECT_EQ(answer.front().at, key + kCommandDelay);
  EXPECT_FALSE(modem.CarrierAt(end + kPause));
}

TEST(HayesModem, DroppingDtrStopsThePendingAnswerAndTheLineBeingTyped) {
  HayesModem modem;
  const Delay end = SendLine(modem, "ATZ\r", Delay{0});
  // The reset is still going on at 50 ms, so its OK is never sent.
  modem.DropDtr(end + milliseconds(50));
  SendLine(modem, "ATE0", end + seconds(1));
  modem.DropDtr(end + seconds(2));
  modem.RunUntil(end + seconds(3));
  EXPECT_EQ(Text(modem.TakeOutput()), "ATZ\rATE0");
  EXPECT_EQ(modem.NextOutputAt(), std::nullopt);
  SendLine(modem, "\r", end + seconds(3));  // ends no line: the ATE0 was forgotten
  modem.RunUntil(end + seconds(4));
  EXPECT_EQ(Text(modem.TakeOutput()), "\r");
}

TEST(HayesModem, DroppingDtrKeepsTheSettingsAndWhatWasAlreadySent) {
  HayesModem modem;
  const Delay end = SendLine(modem, "ATE0V0\r", Delay{0});
  // By now the result of the first line has gone out and stays, and E0 and V0 outlast the drop:
  // the next AT is not echoed and gets a digit.
  modem.DropDtr(end + seconds(1));
  SendLine(modem, "AT\r", end + seconds(2));
  modem.RunUntil(end + seconds(3));
  EXPECT_EQ(Text(modem.TakeOutput()), "ATE0V0\r0\r0\r");
}

TEST(HayesModem, SilentModemTakesCommandsButSendsNothing) {
  HayesModem modem({SimFault::kSilentModem});
  EXPECT_EQ(Conversation(modem, {"ATZ\r", "ATS0?\r", "ATX\r", "ATDT1\r", "A/"}), "");
  SendLine(modem, "AT\r", seconds(100));
  EXPECT_EQ(modem.NextOutputAt(), std::nullopt);
}

TEST(HayesModem, ModemWithoutEchoNeverEchoes) {
  HayesModem modem({SimFault::kNoEcho});
  // Neither E1 nor the profile restored by Z brings the echo back, while results and register
  // values still come.
  EXPECT_EQ(Conversation(modem, {"ATE1\r", "ATZ\r", "ATS0?\r"}), kOk + kOk + "\r\n000\r\n" + kOk);
}

}  // namespace
}  // namespace horodial::sim
