// What a run without a terminal writes of the rows the program completes:
// the text rows only, and only when verbose.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "platform/posix/headless_terminal.h"
#include "support/case_name.h"

namespace horodial::posix {
namespace {

// A pipe that the terminal writes into, read back whole.
class LogPipe {
 public:
  LogPipe() {
    if (::pipe2(fds_.data(), O_CLOEXEC | O_NONBLOCK) != 0) ADD_FAILURE() << "pipe2";
  }
  ~LogPipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int WriteFd() const { return fds_[1]; }
  std::string Read() const {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fds_[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
    return text;
  }

 private:
  std::array<int, 2> fds_{-1, -1};
};

struct LogRowsCase {
  const char* name;
  std::vector<std::string> rows;  // code page 437
  std::string log;                // UTF-8
};

class HeadlessLogRowsTest : public ::testing::TestWithParam<LogRowsCase> {};

TEST_P(HeadlessLogRowsTest, VerboseWritesTheTextRowsOnly) {
  LogPipe pipe;
  HeadlessTerminal terminal(pipe.WriteFd(), true);
  terminal.WriteCompletedRows(GetParam().rows);
  EXPECT_EQ(pipe.Read(), GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HeadlessLogRowsTest,
    ::testing::Values(
        LogRowsCase{"ReportRows",
                    {"Computer time was:       22:30:14", "Clock moved by:          +42.000 s"},
                    "Computer time was:       22:30:14\nClock moved by:          +42.000 s\n"},
        LogRowsCase{"BlankRowsAreLeftOut", {"", "   ", "CONNECT 1200"}, "CONNECT 1200\n"},
        // The title's frame, its block letters on a shaded ground, and its
        // version row inside the frame.
        LogRowsCase{
            "TitleRowsAreLeftOut",
            {"  \xC9\xCD\xCD\xCD\xBB", "  \xBA    \xDB\xDB\xB2\xB2\xB2\xDB\xDB  \xBA",
             "  \xBA            3.41            \xBA", "\xB0\xB1\xB2", "  \xC8\xCD\xCD\xCD\xBC"},
            ""},
        LogRowsCase{"EveryDrawingCharacterMarksARow",
                    {"a\xB0", "a\xDF", "a\xFE", "a\x01", "a\x1F", "a\x7F", "ok \xAF\xE0\x9B"},
                    "ok \u00BB\u03B1\u00A2\n"}),
    testing::CaseName{});

TEST(HeadlessLogRowsTest, WithoutVerboseNoRowIsWritten) {
  LogPipe pipe;
  HeadlessTerminal terminal(pipe.WriteFd(), false);
  terminal.WriteCompletedRows({"Computer time was:       22:30:14"});
  EXPECT_EQ(pipe.Read(), "");
}

// A world faster than real time stamps its events in its own time.
TEST(HeadlessLogRowsTest, EventsAreStampedByTheClockGiven) {
  LogPipe pipe;
  HeadlessTerminal terminal(pipe.WriteFd(), false);
  using namespace std::chrono;
  terminal.StampWith([] { return system_clock::time_point{sys_days{2026y / 12 / 21} + 5h + 7ms}; });
  terminal.LogEvent("connected");
  EXPECT_EQ(pipe.Read(), "2026-12-21T05:00:00.007Z connected\n");
}

}  // namespace
}  // namespace horodial::posix
