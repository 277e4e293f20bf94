// A burst far larger than the program keeps unread, arriving at once in
// the manual terminal (a fast USB modem, a pseudo-terminal): it is all
// shown, none of it lost to an overflow, and the terminal goes on.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "main_menu_reading.h"
#include "program_run.h"
#include "pty_pair.h"
#include "pty_screen.h"
#include "scratch_dir.h"

namespace horodial::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBurstBytes = 200 * 1024;
constexpr char kLastLine[] = "END OF THE BURST";

std::string NumberedLine(int line) {
  return "burst line " + std::to_string(line) + ": the quick brown fox jumps over";
}

// Lines of text numbered from 0, then kLastLine; and the number of the
// last numbered line.
std::string Burst(int& lastNumber) {
  std::string burst;
  for (lastNumber = 0;; ++lastNumber) {
    burst += NumberedLine(lastNumber) + "\r\n";
    if (burst.size() >= kBurstBytes) break;
  }
  return burst + kLastLine + "\r";
}

int RowHolding(const PtyScreen& pty, std::string_view text) {
  for (int row = 1; row <= 24; ++row) {
    if (pty.RowText(row).starts_with(text)) return row;
  }
  return 0;
}

// The modem's side of the line: OK to every command line, and a burst
// written as fast as the line takes it.
class AnsweringModem {
 public:
  AnsweringModem() : thread_([this] { Run(); }) {}
  ~AnsweringModem() {
    stop_ = true;
    thread_.join();
  }
  const std::string& SlavePath() const { return pair_.SlavePath(); }
  void SendBurst(std::string bytes) { burst_ = std::move(bytes), burstReady_ = true; }
  bool BurstSent() const { return burstSent_; }

 private:
  void Run() {
    std::size_t sent = 0;
    while (!stop_) {
      const bool sending = burstReady_ && !burstSent_;
      pollfd master{pair_.MasterFd(), static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
      ::poll(&master, 1, 50);
      Answer();
      if (!sending || (master.revents & POLLOUT) == 0) continue;
      const std::string_view rest = std::string_view(burst_).substr(sent);
      const ssize_t put = ::write(pair_.MasterFd(), rest.data(), rest.size());
      if (put > 0) sent += static_cast<std::size_t>(put);
      burstSent_ = sent == burst_.size();
    }
  }
  void Answer() {
    char bytes[256];
    const ssize_t got = ::read(pair_.MasterFd(), bytes, sizeof bytes);
    for (ssize_t i = 0; i < got; ++i) {
      if (bytes[i] == '\r') (void)!::write(pair_.MasterFd(), "\r\nOK\r\n", 6);
    }
  }

  pty_peer::PtyPair pair_;
  std::string burst_;
  std::atomic<bool> burstReady_ = false;
  std::atomic<bool> burstSent_ = false;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

TEST(TerminalBurstTest, TwoHundredKibibytesAtOnceAreShownWithoutAnOverflow) {
  AnsweringModem modem;
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  PtyScreen pty(HorodialCommand(
                    {"--com1=" + modem.SlavePath(), "--lock-dir=" + dir.Path(), "--clock=virtual"}),
                25, 80, dir.Path());
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, Millis{20000})) << pty.ScreenText();
  pty.Type("M");
  ASSERT_TRUE(pty.WaitForText("<Esc> to Close Terminal", kReactTimeout)) << pty.ScreenText();
  // Past the terminal's first pause, which drops what was waiting.
  pty.ReadFor(Millis{2500});
  int lastNumber = 0;
  modem.SendBurst(Burst(lastNumber));
  ASSERT_TRUE(pty.WaitForText(kLastLine, Millis{40000})) << pty.ScreenText();
  EXPECT_TRUE(modem.BurstSent());
  EXPECT_FALSE(pty.ScreenContains("Error")) << pty.ScreenText();
  EXPECT_FALSE(pty.WaitForExit(Millis{0}).has_value()) << pty.ScreenText();
  // The rows above the last line are the burst's last numbered lines, in
  // order: none went missing.
  const int last = RowHolding(pty, kLastLine);
  ASSERT_GT(last, 3) << pty.ScreenText();
  for (int back = 1; back <= 3; ++back) {
    EXPECT_TRUE(pty.RowText(last - back).starts_with(NumberedLine(lastNumber + 1 - back)))
        << pty.ScreenText();
  }
  pty.Type("\x1b");
  EXPECT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, Millis{20000})) << pty.ScreenText();
}

}  // namespace
}  // namespace horodial::e2e
