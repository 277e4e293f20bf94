/*
 * Starts the program in a scratch directory with COM1 on the peer, then gathers its output and the
 * peer's record into one PeerCallResult. From that come two independent figures for the same clock
 * step: LoggedStep reads the one the program wrote in its log, and StepOfTrueMarks derives the
 * other from the moments the peer wrote its marks.
 */
#include "peer_call_run.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include "program_run.h"
#include "scratch_dir.h"

namespace horodial::e2e {

namespace {

namespace chr = std::chrono;

constexpr char kDefaultSetUp[] = "ATE1F1M1Q0V1S0=0";
// A mark counts as true when it was due within a character of its second
// and written within this of when it was due.
constexpr chr::milliseconds kWrittenOnTime{20};
// A mark due up to 9.334 ms before or after its second still counts.
constexpr chr::microseconds kDueSlack{8334 + 1000};

std::string SettingsWith(const std::string& setUp) {
  std::string text = kSettingsFileText;
  // The default string must occur in the settings text, since replace throws when find gives npos.
  // The new string may differ in length; the -1 leaves out the literal's terminating zero.
  text.replace(text.find(kDefaultSetUp), sizeof kDefaultSetUp - 1, setUp);
  return text;
}

std::vector<TimedEvent> TimedEvents(const std::string& out) {
  static const std::regex kForm(
      R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})\.(\d{3})Z (.+))");
  std::vector<TimedEvent> events;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch p;
    // The whole line must fit the form, so other output is passed over and never becomes an event.
    if (!std::regex_match(line, p, kForm)) continue;
    const auto number = [&](int i) { return std::stoi(p[i].str()); };
    const chr::year_month_day day{chr::year{number(1)},
                                  chr::month{static_cast<unsigned>(number(2))},
                                  chr::day{static_cast<unsigned>(number(3))}};
    const auto at = chr::sys_days{day} + chr::hours{number(4)} + chr::minutes{number(5)} +
                    chr::seconds{number(6)} + chr::milliseconds{number(7)};
    events.push_back(TimedEvent{at, p[8].str()});
  }
  return events;
}

}  // namespace

PeerCallResult RunAgainstPeer(pty_peer::PtyPeer& peer, const std::string& setUp,
                              const std::vector<std::string>& arguments, Millis deadline,
                              const std::function<void(pid_t)>& during) {
  ScratchDir dir({{kSettingsFileName, SettingsWith(setUp.empty() ? kDefaultSetUp : setUp)}});
  std::vector<std::string> command{"--com1=" + peer.SlavePath(), "--lock-dir=" + dir.Path(),
                                   "--carrier=replies", "--clock=virtual"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  command.push_back("A");
  PeerCallResult result;
  result.run = RunPiped(HorodialCommand(command), dir.Path(), deadline, during);
  result.events = TimedEvents(result.run.out);
  // Taken after the run has ended, so the marks written up to that end are in it.
  result.peer = peer.Log();
  return result;
}

std::optional<TimedEvent> FindEvent(const std::vector<TimedEvent>& events,
                                    const std::string& text) {
  for (const TimedEvent& event : events) {
    if (event.text.find(text) != std::string::npos) return event;
  }
  return std::nullopt;
}

std::optional<double> LoggedStep(const std::vector<TimedEvent>& events) {
  static const std::regex kStep(R"(clock stepped by ([+-]\d+\.\d{3}) s)");
  for (const TimedEvent& event : events) {
    std::smatch parts;
    if (std::regex_search(event.text, parts, kStep)) return std::stod(parts[1].str());
  }
  return std::nullopt;
}

std::optional<double> StepOfTrueMarks(const pty_peer::PeerLog& log, chr::seconds shift) {
  std::vector<double> steps;
  for (const pty_peer::MarkRecord& mark : log.marks) {
    // The announced second less the shift is the host time the mark belongs to: with a shift of
    // 683 s, 12:11:23 belongs to 12:00:00.
    const auto dueOff = mark.due - pty_peer::WallTime(mark.announced - shift);
    if (!mark.written || chr::abs(dueOff) > kDueSlack ||
        chr::abs(*mark.written - mark.due) > kWrittenOnTime) {
      continue;
    }
    // That mark, written at 12:00:00.004, calls for a step of 682.996 s.
    steps.push_back(chr::duration<double>(mark.announced - *mark.written).count());
  }
  if (steps.empty()) return std::nullopt;
  std::sort(steps.begin(), steps.end());
  // For an even count this takes the upper of the two middle values: of four steps, the third
  // smallest.
  return steps[steps.size() / 2];
}

}  // namespace horodial::e2e
