// The modem's result codes: what a reply line holds, textual or numeric,
// and the echo setting a command leaves.

#include "modem/result_codes.h"

#include <gtest/gtest.h>

#include <optional>

#include "modem/command_answer.h"

namespace horodial {
namespace {

using R = ModemResult;

TEST(ResultCodeOfTest, TextualNumericAndTheUsualVariants) {
  struct Case {
    const char* reply;
    std::optional<ModemResult> result;
  };
  const Case cases[] = {
      // Verbose codes, as the reader returns them (the CR still on).
      {"OK\r", R::kOk},
      {"CONNECT\r", R::kConnect},
      {"RING\r", R::kRing},
      {"NO CARRIER\r", R::kNoCarrier},
      {"ERROR\r", R::kError},
      {"NO DIALTONE\r", R::kNoDialtone},
      {"BUSY\r", R::kBusy},
      {"NO ANSWER\r", R::kNoAnswer},
      // Variants: speeds and protocols after CONNECT, case, blanks.
      {"CONNECT 1200\r", R::kConnect},
      {"CONNECT 1200/ARQ\r", R::kConnect},
      {"CONNECT 2400/REL - MNP\r", R::kConnect},
      {"connect 2400", R::kConnect},
      {"busy\r", R::kBusy},
      {"No Carrier", R::kNoCarrier},
      {"NO DIAL TONE\r", R::kNoDialtone},
      {"  OK  \r", R::kOk},
      // Numeric codes: the line is only the digits.
      {"0\r", R::kOk},
      {"1\r", R::kConnect},
      {"2\r", R::kRing},
      {"3\r", R::kNoCarrier},
      {"4\r", R::kError},
      {"5\r", R::kConnect},
      {"6\r", R::kNoDialtone},
      {"7\r", R::kBusy},
      {"8\r", R::kNoAnswer},
      {"10\r", R::kConnect},  // CONNECT 2400
      {"12", R::kConnect},    // CONNECT 9600
      // No result codes: lines before or around them, echoes, data.
      {"", std::nullopt},
      {"\r", std::nullopt},
      {"CARRIER 1200\r", std::nullopt},
      {"PROTOCOL: LAPM\r", std::nullopt},
      {"COMPRESSION: V.42BIS\r", std::nullopt},
      {"ATZ\r", std::nullopt},
      {"ATDT12027621594\r", std::nullopt},
      {"CONNECTED\r", std::nullopt},
      {"OKAY\r", std::nullopt},
      {"NOT CONNECTED\r", std::nullopt},
      {"12:00 BUSY\r", std::nullopt},
      {"47712 186 023058 UTC\r", std::nullopt},  // a time-signal line
      {"47712\r", std::nullopt},                 // digits, but no code
      {"46\r", std::nullopt},                    // a carrier report, not a connect
      {"3 \r", R::kNoCarrier},
      {"3 4\r", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResultCodeOf(c.reply), c.result) << '"' << c.reply << '"';
  }
}

TEST(ResultCodeOfTest, TextsForTheScreenAndTheLog) {
  EXPECT_EQ(ResultText(R::kBusy), "BUSY");
  EXPECT_EQ(ResultText(R::kNoDialtone), "NO DIALTONE");
  EXPECT_EQ(ResultText(R::kNoAnswer), "NO ANSWER");
  EXPECT_EQ(ResultText(R::kNoCarrier), "NO CARRIER");
  EXPECT_EQ(ResultText(R::kError), "ERROR");
  // Every code's text reads back as that code.
  for (const R result : {R::kOk, R::kConnect, R::kRing, R::kNoCarrier, R::kError, R::kNoDialtone,
                         R::kBusy, R::kNoAnswer}) {
    EXPECT_EQ(ResultCodeOf(ResultText(result)), result) << ResultText(result);
  }
}

TEST(ResultCodeOfTest, TheResultsThatEndADial) {
  for (const R result : {R::kNoCarrier, R::kError, R::kNoDialtone, R::kBusy, R::kNoAnswer}) {
    EXPECT_TRUE(EndsTheDial(result)) << ResultText(result);
  }
  for (const R result : {R::kOk, R::kConnect, R::kRing}) {
    EXPECT_FALSE(EndsTheDial(result)) << ResultText(result);
  }
}

TEST(EchoSetByTest, TheLastEchoOptionOfTheCommand) {
  struct Case {
    const char* command;
    std::optional<bool> echo;
  };
  const Case cases[] = {
      {"ATE1F1M1Q0V1S0=0", true},
      {"ATE0F1M1Q0V1S0=0", false},
      {"ATEF1", false},  // E without a digit is E0
      {"at e0 v1", false},
      {"ATE0E1", true},
      {"ATZ", std::nullopt},
      {"ATE0Z", std::nullopt},  // the stored profile's, unknown
      {"ATS12=50E0", false},
      {"AT&E1V1", std::nullopt},     // an & option is no echo setting
      {"ATDT1202E0", std::nullopt},  // dial digits
      {"ATE0DT1202", false},
      {"ATF1M1", std::nullopt},
      {"E0", std::nullopt},  // no command line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EchoSetBy(c.command), c.echo) << c.command;
  }
}

}  // namespace
}  // namespace horodial
