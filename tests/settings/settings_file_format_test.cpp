/*
 * Checks the text form of the settings file in both directions: the bytes EncodeSettingsFile
 * writes and the fields ReadSettingsItems takes from them. Most tests go through Read, which turns
 * a byte string into a record, and Strings, which lines up the text fields for comparison. Round
 * trips come first, then a table of hand-written inputs for separators, quotes, blanks and
 * integers. The last tests cover files that end early, very long items and zone numbers outside
 * the table.
 */
#include "settings/settings_file_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "settings/zone_table.h"

namespace horodial {
namespace {

// The record starts from its own initial values and not from DefaultSettings, so default texts
// cannot hide an item that was not read. A Failure from the reader passes straight to the calling
// test.
SettingsRecord Read(const std::string& bytes) {
  StringByteSource source(bytes);
  SettingsItemReader reader(source);
  SettingsRecord settings;
  ReadSettingsItems(reader, settings);
  return settings;
}

// The fields stand in the order of the file's first eight items, so a shifted item shows up at its
// place. The zone name is left out because the file does not hold it.
std::vector<std::string> Strings(const SettingsRecord& s) {
  return {s.portName,    s.identString, s.identPrompt,  s.wakeUpString,
          s.setUpString, s.dialString,  s.connectReply, s.noCarrierReply};
}

// The bytes are spelled out because a round trip alone would not notice the writer and reader
// changing together. Eight quoted strings come first, then two bare integers, and the last line
// ends in CR LF too.
TEST(SettingsFileFormat, DefaultsWriteTheTenLinesByteForByte) {
  EXPECT_EQ(EncodeSettingsFile(DefaultSettings()),
            "\"COM1:\"\r\n\" \"\r\n\"PLS IDENTIFY\"\r\n\"ATZ\"\r\n\"ATE1F1M1Q0V1S0=0\"\r\n"
            "\"ATDT1202\"\r\n\"CONNECT\"\r\n\"NO CARRIER\"\r\n2\r\n0\r\n");
}

TEST(SettingsFileFormat, WhatIsWrittenReadsBackUnchanged) {
  SettingsRecord settings = DefaultSettings();
  settings.portName = "COM2:";
  // The values are chosen to go wrong if quoting fails: commas would split a bare item, outer
  // blanks would be dropped, and an empty text could vanish.
  settings.identString = "SMITH, J/ACME CO/BOSTON, MA";
  settings.identPrompt = "";
  settings.wakeUpString = "  AT Z ,";
  settings.setUpString = "ATE1,Q0";
  settings.connectReply = "CONNECT 1200";
  settings.timeStandard = 8;
  settings.countdownDelay = -1;
  const std::string bytes = EncodeSettingsFile(settings);
  const SettingsRecord back = Read(bytes);
  EXPECT_EQ(Strings(back), Strings(settings));
  EXPECT_EQ(back.timeStandard, 8);
  EXPECT_EQ(back.countdownDelay, -1);
  // Encoding the record again must give the same bytes, which covers all ten items at once.
  EXPECT_EQ(EncodeSettingsFile(back), bytes);
  // The default ident string is a single blank and must not come back empty.
  EXPECT_EQ(Read(EncodeSettingsFile(DefaultSettings())).identString, " ");
}

// StringLineHolds says which characters a value may hold and still read
// back the same: every character the editor offers, and the quote.
TEST(SettingsFileFormat, StringLineHoldsExactlyWhatReadsBackUnchanged) {
  for (char c : EditCharSet() + "\"") {
    SettingsRecord settings = DefaultSettings();
    // The character sits in the middle, so both a cut and a loss show. With a quote the line holds
    // "AT"DT", and the reader stops at the second quote and returns just AT.
    settings.dialString = std::string("AT") + c + "DT";
    const SettingsRecord back = Read(EncodeSettingsFile(settings));
    // The last string is compared as well, so a character that upset the items after it would
    // count as not reading back.
    const bool readsBack =
        back.dialString == settings.dialString && back.noCarrierReply == settings.noCarrierReply;
    EXPECT_EQ(StringLineHolds(c), readsBack) << static_cast<int>(c);
  }
  EXPECT_FALSE(StringLineHolds('\n'));
  EXPECT_TRUE(StringLineHolds('\a'));
}

// The bytes are a std::string, so a case can hold a NUL by giving the length itself.
struct ItemCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> strings;  // the eight string fields
  std::int16_t timeStandard;
  std::int16_t countdownDelay;
};

class SettingsReadingTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(SettingsReadingTest, ReadsTheItems) {
  const SettingsRecord s = Read(GetParam().bytes);
  EXPECT_EQ(Strings(s), GetParam().strings);
  EXPECT_EQ(s.timeStandard, GetParam().timeStandard);
  EXPECT_EQ(s.countdownDelay, GetParam().countdownDelay);
}

// Items five to eight in plain quoted form. Most cases vary only the first four items and the two
// integers around them.
const std::string kTail = "\"5\"\r\n\"6\"\r\n\"7\"\r\n\"8\"\r\n";
const std::vector<std::string> kOneToEight{"1", "2", "3", "4", "5", "6", "7", "8"};

// In CommaInBareStringSplitsTheItem, A and B become two items and everything after them moves up
// one place: the 8 is read as the time standard, the 2 as the countdown delay, and the final 0 is
// never reached. Text after a closing quote is dropped only up to the next comma or line end, so
// "2" x,3,4 still gives three items. Integers stop at the first character that does not fit, so 7x
// gives 7 and abc gives 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsReadingTest,
    ::testing::Values(
        ItemCase{"ItemsMayShareALine", "1,2,\"3\",4\r\n" + kTail + "2,0", kOneToEight, 2, 0},
        ItemCase{"BlanksBeforeAnItemAreSkipped",
                 "  1\r\n   \"2\"\r\n3\r\n4\r\n" + kTail + "  7\r\n  -1\r\n", kOneToEight, 7, -1},
        ItemCase{"BareStringLosesTrailingBlanks", "1   \r\n2\r\n3\r\n4\r\n" + kTail + "0\r\n0\r\n",
                 kOneToEight, 0, 0},
        ItemCase{"TextAfterClosingQuoteIsSkipped",
                 "\"1\"junk\r\n\"2\" x,3,4\r\n" + kTail + "1 2\r\n3\r\n", kOneToEight, 1, 3},
        ItemCase{"CommaInBareStringSplitsTheItem",
                 "1\r\nA,B\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n2\r\n0\r\n",
                 {"1", "A", "B", "3", "4", "5", "6", "7"},
                 8,
                 2},
        ItemCase{"QuoteNeverClosedEndsAtTheLine",
                 "\"1\r\n\"2,x\r\n3\r\n4\r\n" + kTail + "3\r\n0\r\n",
                 {"1", "2,x", "3", "4", "5", "6", "7", "8"},
                 3,
                 0},
        ItemCase{"EmptyLinesAreNoItems", "1\r\n\r\n\n2\r\n3\r\n4\r\n" + kTail + "\r\n4\r\n0\r\n",
                 kOneToEight, 4, 0},
        ItemCase{"LoneLineFeedsAndCarriageReturns", "1\n2\r3\n4\r\n" + kTail + "5\n0", kOneToEight,
                 5, 0},
        ItemCase{"EmptyQuotedAndEmptyBetweenCommas",
                 "\"\",,3,4\r\n" + kTail + "6\r\n0\r\n",
                 {"", "", "3", "4", "5", "6", "7", "8"},
                 6,
                 0},
        ItemCase{"LettersInAnIntegerReadAsZero", "1,2,3,4\r\n" + kTail + "abc\r\n7x\r\n",
                 kOneToEight, 0, 7},
        ItemCase{"IntegersOutside16BitsAreHeldToTheRange",
                 "1,2,3,4\r\n" + kTail + "99999999999\r\n-40000\r\n", kOneToEight, 32767, -32768},
        ItemCase{"SignsAndLeadingZeros", "1,2,3,4\r\n" + kTail + "+0002\r\n-0\r\n", kOneToEight, 2,
                 0},
        ItemCase{"NulBytesAreOrdinaryCharacters",
                 std::string("\"A\0B\"\r\n", 7) + "2,3,4\r\n" + kTail + "1\r\n0\r\n",
                 {std::string("A\0B", 3), "2", "3", "4", "5", "6", "7", "8"},
                 1,
                 0}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST(SettingsReading, ShortFileFailsWithEarlierFieldsLoaded) {
  // Starting from the defaults gives the unread integer a known value, 2, to be compared after the
  // failure.
  SettingsRecord s = DefaultSettings();
  StringByteSource source(
      "\"COM2:\"\r\n\"ME\"\r\n\"P\"\r\n\"W\"\r\n\"S\"\r\n\"D\"\r\n\"C\"\r\n\"N\"\r\n");
  SettingsItemReader reader(source);
  try {
    ReadSettingsItems(reader, s);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number, failure::kInputPastEnd);
  }
  EXPECT_EQ(s.portName, "COM2:");
  EXPECT_EQ(s.noCarrierReply, "N");
  EXPECT_EQ(s.timeStandard, 2);  // not reached: still the start-up value
  // Each input holds fewer than four items, so one of the four reads below must fail, whichever it
  // is. Blank lines and blanks alone yield no item to return.
  const std::vector<std::string> empties{"", "\r\n\r\n", "   ", ",", "1,2,3"};
  for (const std::string& bytes : empties) {
    StringByteSource few(bytes);
    SettingsItemReader r(few);
    EXPECT_THROW(
        {
          for (int i = 0; i < 4; ++i) r.ReadString();
        },
        Failure)
        << bytes;
  }
}

// Both long items, one quoted and one bare, keep 32767 characters, and the rest of each is read
// past. If the surplus were left in the input, the 4 would not arrive as the fourth item.
TEST(SettingsReading, HugeLineKeepsOnlyAWholeTextLength) {
  std::string bytes = "\"" + std::string(10 * 1024 * 1024, 'x') + "\"\r\n";
  bytes += std::string(10 * 1024 * 1024, 'y') + "\r\n3,4\r\n" + kTail + "2\r\n0\r\n";
  const SettingsRecord s = Read(bytes);
  EXPECT_EQ(s.portName, std::string(32767, 'x'));
  EXPECT_EQ(s.identString, std::string(32767, 'y'));
  EXPECT_EQ(s.wakeUpString, "4");
  EXPECT_EQ(s.timeStandard, 2);
}

TEST(ZoneTable, NumbersOutsideTheTableAreNoCase) {
  // The values -1 and 9 lie directly beside the valid numbers 0 to 8.
  for (std::int16_t bad : {-1, 9, 32767}) {
    EXPECT_THROW(ZoneName(bad), Failure);
    try {
      ZoneOffset(bad);
      ADD_FAILURE() << bad;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number, failure::kNoCaseMatched);
    }
  }
}

}  // namespace
}  // namespace horodial
