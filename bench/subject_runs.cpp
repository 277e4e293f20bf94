/*
 * Starts each subject in a pseudo-terminal, waits for a known text on its screen and then measures
 * it. RunTerminal feeds one subject a paced line and then a burst, RunMenus watches several idle
 * ones over the same minute, and StartMillis times repeated starts. A terminal's output has to be
 * read throughout, so the waiting is done with the screen's own ReadFor and WaitForText, not with
 * plain sleeps. A subject whose text does not show yields an empty result.
 */
#include "subject_runs.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "paced_line.h"
#include "program_run.h"
#include "pty_pair.h"
#include "title_picture.h"

namespace horodial::bench {

namespace {

using e2e::Millis;
using e2e::PtyScreen;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr Millis kPacedFor{20000};
constexpr Millis kMenuFor{60000};
constexpr Millis kStartTimeout{15000};
constexpr Millis kSettle{1500};
constexpr int kBurstLines = 40;
constexpr int kStarts = 7;
// tty-clock's date line, which it draws with the clock.
constexpr char kClockDate[] = "BENCH-READY";

// A program started in its own terminal, with what it needs around it.
struct Started {
  // Declared before the screen and so destroyed after it: the directory outlasts the terminal of
  // the program that runs in it.
  std::unique_ptr<e2e::ScratchDir> dir;
  std::unique_ptr<PtyScreen> pty;
};

// The program with a settings file on a clock of its own, its port the
// pair's slave; picocom on the slave at the line's speed and format;
// tty-clock with seconds, ending on no key.
Started Start(const Subject& subject, const std::string& port) {
  Started started;
  switch (subject.kind) {
    case Subject::Kind::kProgram:
      started.dir = std::make_unique<e2e::ScratchDir>(e2e::FilesFor(e2e::SettingsFile::kPresent));
      started.pty = std::make_unique<PtyScreen>(
          std::vector<std::string>{subject.path, "--clock=virtual", "--com1=" + port}, kRows,
          kColumns, started.dir->Path());
      break;
    case Subject::Kind::kPicocom:
      started.pty =
          std::make_unique<PtyScreen>(std::vector<std::string>{subject.path, "-b", "1200", "-d",
                                                               "7", "-p", "e", "--noreset", port},
                                      kRows, kColumns);
      break;
    case Subject::Kind::kTtyClock:
      started.pty = std::make_unique<PtyScreen>(
          std::vector<std::string>{subject.path, "-s", "-n", "-f", kClockDate}, kRows, kColumns);
      break;
  }
  return started;
}

// What shows once the subject's first screen is up.
std::string FirstScreenText(const Subject& subject) {
  switch (subject.kind) {
    case Subject::Kind::kProgram:
      return e2e::kTitleTagLine;
    case Subject::Kind::kPicocom:
      return "Terminal ready";
    case Subject::Kind::kTtyClock:
      return kClockDate;
  }
  return "";
}

// On a timeout it prints the whole screen, since the caller passes on only an empty result.
bool WaitFor(PtyScreen& pty, const std::string& text, const Subject& subject) {
  if (pty.WaitForText(text, kStartTimeout)) return true;
  std::printf("%s: \"%s\" did not show; screen:\n%s", subject.name.c_str(), text.c_str(),
              pty.ScreenText().c_str());
  return false;
}

// The program's menu, then its manual terminal; picocom's banner.
bool OpenTerminal(PtyScreen& pty, const Subject& subject) {
  // Picocom is a terminal from the start; the program has to show its menu before it is sent the M
  // key, and only the text of the terminal itself ends the wait.
  if (subject.kind != Subject::Kind::kProgram) return WaitFor(pty, "Terminal ready", subject);
  if (!WaitFor(pty, "Esc to exit program", subject)) return false;
  pty.Type("M");
  return WaitFor(pty, "to Close Terminal", subject);
}

void End(PtyScreen& pty) {
  pty.Signal(SIGTERM);
  pty.WaitForExit(Millis{5000});
}

// The window opens before the write, so its figures cover taking the burst in as well as showing
// it.
Figures SendBurst(PtyScreen& pty, int fd) {
  std::string burst;
  // The burst is built whole from the numbers 1000 to 1039, so that it goes out in one WriteAll.
  for (int n = 0; n < kBurstLines; ++n) burst += Line(1000 + n);
  Window window(pty);
  WriteAll(fd, burst, pty);
  const std::string last = Line(1000 + kBurstLines - 1).substr(0, 20);
  const bool shown = pty.WaitForText(last, Millis{10000});
  // Output still on its way after the match is read here, before Close, so that its bytes are
  // counted in this window.
  pty.ReadFor(Millis{300});
  // A burst that did not show in full is reported but still measured.
  if (!shown) std::printf("  the burst's last line did not show\n");
  return window.Close(burst.size());
}

}  // namespace

std::optional<TerminalFigures> RunTerminal(const Subject& subject) {
  pty_peer::PtyPair line;
  Responder responder(line.MasterFd());
  Started started = Start(subject, line.SlavePath());
  PtyScreen& pty = *started.pty;
  if (!OpenTerminal(pty, subject)) return std::nullopt;
  // The responder works on the same master end that the paced line is about to be written to, so
  // it stops first.
  responder.Stop();
  // What the subject still draws after opening is read off here and stays out of the paced window.
  pty.ReadFor(Millis{500});
  TerminalFigures figures;
  Window paced(pty);
  const std::size_t chars = SendPaced(pty, line.MasterFd(), kPacedFor);
  figures.paced = paced.Close(chars);
  figures.burst = SendBurst(pty, line.MasterFd());
  End(pty);
  return figures;
}

std::vector<std::optional<Figures>> RunMenus(const std::vector<Subject>& subjects) {
  std::vector<std::unique_ptr<pty_peer::PtyPair>> lines;
  std::vector<std::unique_ptr<Responder>> responders;
  std::vector<Started> runs;
  std::vector<bool> up;
  for (const Subject& subject : subjects) {
    lines.push_back(std::make_unique<pty_peer::PtyPair>());
    responders.push_back(std::make_unique<Responder>(lines.back()->MasterFd()));
    // Each screen is held by pointer, so the references the windows take later stay good however
    // the vector of runs grows or moves.
    runs.push_back(Start(subject, lines.back()->SlavePath()));
    const std::string shown =
        subject.kind == Subject::Kind::kProgram ? "Esc to exit program" : kClockDate;
    up.push_back(WaitFor(*runs.back().pty, shown, subject));
  }
  // The settling time is shared out: with three subjects each is read for 500 ms, 1.5 s in all.
  for (Started& run : runs) run.pty->ReadFor(kSettle / static_cast<int>(runs.size()));
  std::vector<std::unique_ptr<Window>> windows;
  // The windows open only when every subject is up or has timed out, so none is charged for
  // another's start.
  for (Started& run : runs) windows.push_back(std::make_unique<Window>(*run.pty));
  // Every terminal's output is read in turn, a tenth of a second at a time.
  const auto end = Clock::now() + kMenuFor;
  while (Clock::now() < end) {
    // With three subjects each turn is 33 ms, which keeps the full round near 100 ms however many
    // there are.
    for (Started& run : runs) run.pty->ReadFor(Millis{100} / static_cast<int>(runs.size()));
  }
  std::vector<std::optional<Figures>> figures;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // The index ties the result to its subject, so one that did not start still fills its place
    // with an empty value.
    figures.push_back(up[i] ? std::optional(windows[i]->Close()) : std::nullopt);
  }
  for (Started& run : runs) End(*run.pty);
  return figures;
}

// A single failed start gives up the whole measurement, so the median never rests on fewer than
// the full number of starts.
std::optional<double> StartMillis(const Subject& subject) {
  std::vector<double> starts;
  for (int i = 0; i < kStarts; ++i) {
    pty_peer::PtyPair line;
    // The clock is read after the line pair is made, which leaves that work out of the time.
    const auto before = Clock::now();
    Started started = Start(subject, line.SlavePath());
    if (!WaitFor(*started.pty, FirstScreenText(subject), subject)) return std::nullopt;
    starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    End(*started.pty);
  }
  std::sort(starts.begin(), starts.end());
  // Of seven sorted times this is index 3, the fourth, so one slow start does not move the result
  // much.
  return starts[starts.size() / 2];
}

}  // namespace horodial::bench
