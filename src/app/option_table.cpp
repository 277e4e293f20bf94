/*
 * Holds the table of long options and the functions that store their values. Each row has a name,
 * whether it takes a value, a phrase for the expected value and a function that checks the text
 * and writes it into CommandLine. These functions return false for a value they refuse and leave
 * the fields as they were, so defaults and earlier values survive. Flags take no value, so their
 * phrase is null.
 */
#include "app/option_table.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace horodial {

namespace {

// Empty text is refused, since the search alone would find no wrong character in it. Signs, blanks
// and decimal points are refused too.
bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A whole number of at most six digits, or -1.
int SmallNumber(const std::string& text) {
  // The tests come before std::stoi so that it cannot throw: the text is known to be digits, and
  // six of them fit an int. "1000000" gives -1, as does "-5".
  return AllDigits(text) && text.size() <= 6 ? std::stoi(text) : -1;
}

bool KeepText(std::string& field, const std::string& value) {
  if (value.empty()) return false;
  field = value;
  return true;
}

// The digits stay text, so leading zeros survive and the length is not limited as it is for
// numbers.
bool KeepDigits(std::string& field, const std::string& value) {
  return AllDigits(value) && KeepText(field, value);
}

// least must not be below 0, because SmallNumber reports unusable text as -1 and the range test is
// what refuses it.
bool KeepNumber(int& field, const std::string& value, int least, int most) {
  const int number = SmallNumber(value);
  if (number < least || number > most) return false;
  field = number;
  return true;
}

// A value that must be one of the named choices.
template <typename Value>
bool KeepOneOf(Value& field, const std::string& value,
               std::initializer_list<std::pair<std::string_view, Value>> choices) {
  // The match is exact, with upper and lower case kept apart: "system" is accepted, "System" is
  // not.
  for (const auto& [name, choice] : choices) {
    if (value == name) {
      field = choice;
      return true;
    }
  }
  return false;
}

bool KeepClock(CommandLine& line, const std::string& value) {
  return KeepOneOf(line.clock, value,
                   {{"system", ClockChoice::System}, {"virtual", ClockChoice::Virtual}});
}

bool KeepCarrier(CommandLine& line, const std::string& value) {
  return KeepOneOf(line.carrier, value,
                   {{"dcd", CarrierChoice::Dcd}, {"replies", CarrierChoice::Replies}});
}

bool KeepFault(CommandLine& line, const std::string& value) {
  if (value.empty()) return false;
  // Repeated options add up, in the order given; only an empty name is refused here.
  line.simFaults.push_back(value);
  return true;
}

bool KeepService(CommandLine& line, const std::string& value) {
  return KeepOneOf(line.service, value,
                   {{"usno", ServiceChoice::kUsno}, {"nist", ServiceChoice::kNist}});
}

// Each --time-line adds a number to the list.
bool KeepTimeLine(CommandLine& line, const std::string& value) {
  // Checked in a local string first, so a refused value adds nothing to the list.
  std::string number;
  if (!KeepDigits(number, value)) return false;
  line.timeLines.push_back(number);
  return true;
}

bool KeepSimKernel(CommandLine& line, const std::string& value) {
  return KeepOneOf<std::string>(
      line.simKernel, value,
      {{"synced", "synced"}, {"unsynced", "unsynced"}, {"pll", "pll"}, {"daemon", "daemon"}});
}

// MS or MS,JITTER, each 0 to 999999.
bool KeepSimLineDelay(CommandLine& line, const std::string& value) {
  const std::size_t comma = value.find(',');
  int delay = 0;
  int jitter = 0;
  // Without a comma, substr takes the whole text and the jitter stays 0. "120,30" gives 120 and
  // 30; "120," is refused because the jitter is empty, and "120,5,6" because "5,6" is not all
  // digits.
  if (!KeepNumber(delay, value.substr(0, comma), 0, 999999)) return false;
  if (comma != std::string::npos && !KeepNumber(jitter, value.substr(comma + 1), 0, 999999)) {
    return false;
  }
  // Both fields are written only after both parts have passed. A later value without jitter sets
  // the jitter back to 0.
  line.simLineDelayMs = delay;
  line.simLineJitterMs = jitter;
  return true;
}

template <bool CommandLine::*field>
bool SetFlag(CommandLine& line, const std::string&) {
  // The assignment's own value is true, so setting the flag also reports success.
  return line.*field = true;
}

// The field is a template argument, so each use is a separate function with the signature the
// table needs, and no field has to be passed at run time.
template <std::string CommandLine::*field>
bool KeepTextIn(CommandLine& line, const std::string& value) {
  return KeepText(line.*field, value);
}

template <std::string CommandLine::*field>
bool KeepDigitsIn(CommandLine& line, const std::string& value) {
  return KeepDigits(line.*field, value);
}

// The largest value SmallNumber can return, so a higher limit in the table would have no effect.
constexpr int kMostDigits = 999999;

// In the order --help lists them.
constexpr LongOption kLongOptions[] = {
    {"help", false, nullptr, SetFlag<&CommandLine::help>},
    {"version", false, nullptr, SetFlag<&CommandLine::version>},
    {"directory", true, "a directory", KeepTextIn<&CommandLine::directory>},
    {"settings", true, "a file", KeepTextIn<&CommandLine::settingsFile>},
    {"com1", true, "a device path", KeepTextIn<&CommandLine::com1>},
    {"com2", true, "a device path", KeepTextIn<&CommandLine::com2>},
    {"lock-dir", true, "a directory", KeepTextIn<&CommandLine::lockDir>},
    {"clock", true, "system or virtual", KeepClock},
    {"service", true, "usno or nist", KeepService},
    {"time-line", true, "digits", KeepTimeLine},
    {"info-line", true, "digits", KeepDigitsIn<&CommandLine::infoLine>},
    {"carrier", true, "dcd or replies", KeepCarrier},
    {"query", false, nullptr, SetFlag<&CommandLine::query>},
    {"line-delay", true, "milliseconds, 0 to 999999",
     [](CommandLine& l, const std::string& v) {
       // The limits differ by option, so a small lambda supplies them. Zero is accepted here and
       // stays distinct from the default -1, which means not given.
       return KeepNumber(l.lineDelayMs, v, 0, kMostDigits);
     }},
    {"marks", true, "a number from 1 to 9",
     [](CommandLine& l, const std::string& v) { return KeepNumber(l.marks, v, 1, 9); }},
    {"max-calls", true, "a whole number, 0 to 999999",
     [](CommandLine& l, const std::string& v) {
       // An explicit 0 is kept as 0, so it can be told from an option that was left out.
       return KeepNumber(l.maxCalls, v, 0, kMostDigits);
     }},
    {"if-unsynced", false, nullptr, SetFlag<&CommandLine::ifUnsynced>},
    {"force", false, nullptr, SetFlag<&CommandLine::force>},
    {"max-step", true, "seconds, 0 (no limit) to 999999",
     [](CommandLine& l, const std::string& v) {
       return KeepNumber(l.maxStepSeconds, v, 0, kMostDigits);
     }},
    {"verbose", false, nullptr, SetFlag<&CommandLine::verbose>},
    {"show-keys", false, nullptr, SetFlag<&CommandLine::showKeys>},
    {"simulate", false, nullptr, SetFlag<&CommandLine::simulate>},
    {"sim-utc", true, "YYYY-MM-DDTHH:MM:SS", KeepTextIn<&CommandLine::simUtc>},
    {"sim-clock", true, "YYYY-MM-DDTHH:MM:SS", KeepTextIn<&CommandLine::simClock>},
    {"sim-fault", true, "a fault name (see --help)", KeepFault},
    {"sim-line-delay", true, "milliseconds, or milliseconds,jitter", KeepSimLineDelay},
    {"sim-kernel", true, "synced, unsynced, pll or daemon", KeepSimKernel},
    {"sim-speed", true, "a number from 1 to 1000",
     [](CommandLine& l, const std::string& v) { return KeepNumber(l.simSpeed, v, 1, 1000); }},
};

}  // namespace

// The span refers to the constant table itself, which lasts for the whole run, so callers may keep
// it without copying.
std::span<const LongOption> LongOptions() { return kLongOptions; }

}  // namespace horodial
