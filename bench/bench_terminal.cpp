// The cost of the manual terminal and of the menu, and the time to the
// first screen: each build of the program in an 80x25 pseudo-terminal on
// the real terminal backend, its serial port the slave of a
// pseudo-terminal pair whose master this benchmark drives. A small
// responder answers the modem commands of the start with OK; then, in the
// terminal, varied 60-character lines arrive at 120 characters a second
// for 20 s, then a burst at full speed. For each part: CPU % of a core,
// bytes written to the user's terminal per received character, wakeups a
// second and per character, system calls per character. The menus are
// held side by side for 60 s. picocom runs against the same paced line and
// tty-clock beside the menus and for the start, where they are installed;
// the ratios to them close the report. The programs run on clocks of their
// own: the machine's clock is never set.
//
//   bench_terminal [terminal|menu|start|all] [[NAME=]PROGRAM]...
//     PROGRAM  builds of the program to measure side by side, for a before
//              and after (the one built beside the benchmark by default)

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "subject_runs.h"

namespace {

using horodial::bench::Figures;
using horodial::bench::Subject;
using horodial::bench::TerminalFigures;

struct Results {
  std::optional<TerminalFigures> terminal;
  std::optional<Figures> menu;
  std::optional<double> startMillis;
};

// The program's absolute path, as the pseudo-terminal's child needs it.
std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

std::vector<Subject> ParsePrograms(int argc, char** argv) {
  std::vector<Subject> programs;
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) {
      programs.push_back({word, Absolute(word)});
    } else {
      programs.push_back({word.substr(0, equals), Absolute(word.substr(equals + 1))});
    }
  }
  if (programs.empty()) programs.push_back({"this build", HORODIAL_BINARY});
  return programs;
}

// The tool where it is installed; a line saying so where it is not.
std::optional<Subject> Tool(const char* name, const char* path, Subject::Kind kind) {
  if (access(path, X_OK) == 0) return Subject{name, path, kind};
  std::printf("%s is not installed (%s): measured without it\n", name, path);
  return std::nullopt;
}

using Cell = std::optional<double>;

void Row(const char* label, const std::vector<Cell>& cells, const char* format) {
  std::printf("%-34s", label);
  for (const Cell& cell : cells) {
    if (!cell) {
      std::printf("%14s", "-");
      continue;
    }
    char text[32];
    std::snprintf(text, sizeof text, format, *cell);
    std::printf("%14s", text);
  }
  std::printf("\n");
}

template <typename Pick>
std::vector<Cell> Column(const std::vector<Results>& results, Pick pick) {
  std::vector<Cell> cells;
  for (const Results& result : results) cells.push_back(pick(result));
  return cells;
}

void Table(const std::vector<Subject>& subjects, const std::vector<Results>& results) {
  std::printf("\n%-34s", "");
  for (const Subject& subject : subjects) std::printf("%14s", subject.name.c_str());
  std::printf("\n");
  auto paced = [&](auto value) {
    return Column(results, [&](const Results& r) -> Cell {
      if (!r.terminal) return std::nullopt;
      return value(r.terminal->paced);
    });
  };
  Row("terminal CPU % of a core", paced([](const Figures& f) { return f.CpuPercent(); }), "%.2f");
  Row("terminal bytes a character",
      paced([](const Figures& f) { return f.PerChar(static_cast<double>(f.bytes)); }), "%.2f");
  Row("terminal wakeups a second", paced([](const Figures& f) { return f.WakeupsPerSecond(); }),
      "%.1f");
  Row("terminal wakeups a character",
      paced([](const Figures& f) { return f.PerChar(static_cast<double>(f.wakeups)); }), "%.2f");
  Row("terminal system calls a character", paced([](const Figures& f) -> Cell {
        if (!f.syscalls) return std::nullopt;
        return f.PerChar(static_cast<double>(*f.syscalls));
      }),
      "%.2f");
  Row("burst bytes a character",
      Column(results,
             [](const Results& r) -> Cell {
               if (!r.terminal) return std::nullopt;
               return r.terminal->burst.PerChar(static_cast<double>(r.terminal->burst.bytes));
             }),
      "%.2f");
  auto menu = [&](auto value) {
    return Column(results, [&](const Results& r) -> Cell {
      if (!r.menu) return std::nullopt;
      return value(*r.menu);
    });
  };
  Row("menu wakeups a second", menu([](const Figures& f) { return f.WakeupsPerSecond(); }), "%.2f");
  Row("menu CPU % of a core", menu([](const Figures& f) { return f.CpuPercent(); }), "%.3f");
  Row("menu bytes a second",
      menu([](const Figures& f) { return static_cast<double>(f.bytes) / f.seconds; }), "%.1f");
  Row("exec to first screen, ms", Column(results, [](const Results& r) { return r.startMillis; }),
      "%.1f");
}

// Each program's figures over the tool's.
void Ratios(const std::vector<Subject>& subjects, const std::vector<Results>& results) {
  std::optional<std::size_t> picocom;
  std::optional<std::size_t> clock;
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    if (subjects[i].kind == Subject::Kind::kPicocom) picocom = i;
    if (subjects[i].kind == Subject::Kind::kTtyClock) clock = i;
  }
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    if (subjects[i].kind != Subject::Kind::kProgram) continue;
    const Results& r = results[i];
    std::printf("%s:", subjects[i].name.c_str());
    if (picocom && r.terminal && results[*picocom].terminal) {
      const Figures& ours = r.terminal->paced;
      const Figures& theirs = results[*picocom].terminal->paced;
      std::printf(" terminal over picocom: CPU %.2fx, bytes %.2fx, wakeups %.2fx;",
                  ours.cpuMillis / theirs.cpuMillis,
                  static_cast<double>(ours.bytes) / static_cast<double>(theirs.bytes),
                  static_cast<double>(ours.wakeups) / static_cast<double>(theirs.wakeups));
    }
    if (clock && r.menu && results[*clock].menu) {
      std::printf(" menu over tty-clock: wakeups %.2fx, CPU %.2fx;",
                  r.menu->WakeupsPerSecond() / results[*clock].menu->WakeupsPerSecond(),
                  r.menu->cpuMillis / results[*clock].menu->cpuMillis);
    }
    if (clock && r.startMillis && results[*clock].startMillis) {
      std::printf(" start over tty-clock: %.2fx", *r.startMillis / *results[*clock].startMillis);
    }
    std::printf("\n");
  }
  std::printf(
      "goals: terminal under 3 bytes and at most 1.2 wakeups a received character, under 1.5%% "
      "of a core; the menu one wakeup a second; the start within 1.5x tty-clock's\n");
}

void Measure(const std::string& part, const std::vector<Subject>& subjects,
             std::vector<Results>& results) {
  using horodial::bench::Report;
  if (part == "all" || part == "terminal") {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      if (subjects[i].kind == Subject::Kind::kTtyClock) continue;
      std::printf("%s, manual terminal at 120 characters a second:\n", subjects[i].name.c_str());
      results[i].terminal = horodial::bench::RunTerminal(subjects[i]);
      if (!results[i].terminal) continue;
      Report("paced", results[i].terminal->paced);
      Report("burst at full speed", results[i].terminal->burst);
    }
  }
  if (part == "all" || part == "menu") {
    std::vector<Subject> idle;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      if (subjects[i].kind == Subject::Kind::kPicocom) continue;
      idle.push_back(subjects[i]);
      at.push_back(i);
    }
    const auto menus = horodial::bench::RunMenus(idle);
    for (std::size_t k = 0; k < idle.size(); ++k) {
      results[at[k]].menu = menus[k];
      if (menus[k]) Report((idle[k].name + ", menu").c_str(), *menus[k]);
    }
  }
  if (part == "all" || part == "start") {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      if (subjects[i].kind == Subject::Kind::kPicocom) continue;
      results[i].startMillis = horodial::bench::StartMillis(subjects[i]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc > 1 ? argv[1] : "all";
  if (part != "terminal" && part != "menu" && part != "start" && part != "all") {
    std::fprintf(stderr, "usage: bench_terminal [terminal|menu|start|all] [[NAME=]PROGRAM]...\n");
    return 2;
  }
  std::vector<Subject> subjects = ParsePrograms(argc, argv);
  if (auto picocom = Tool("picocom", horodial::bench::kPicocom, Subject::Kind::kPicocom)) {
    subjects.push_back(*picocom);
  }
  if (auto clock = Tool("tty-clock", horodial::bench::kTtyClock, Subject::Kind::kTtyClock)) {
    subjects.push_back(*clock);
  }
  std::vector<Results> results(subjects.size());
  Measure(part, subjects, results);
  Table(subjects, results);
  Ratios(subjects, results);
  return 0;
}
