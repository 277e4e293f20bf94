/*
 * Turns the program's arguments into a CommandLine, and the letters of the command tail into a
 * RunMode. ParseCommandLine has getopt_long scan a copy of the words and hands each result to
 * TakeArgument, which passes it on as an operand, a short option, a long option or a refusal. The
 * Take functions return an empty string for what they accepted and a message for what they did
 * not. The first message is kept as the line's error and the scan goes on.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/option_table.h"
#include "base/ascii_text.h"
#include "base/redial_counter.h"
#include "base/visible_text.h"

namespace horodial {

namespace {

enum ShortForm {
  kAuto = 'a',
  kRedials = 'r',
  kHelp = 'h',
  kVersion = 'V',
  kDirectory = 'C',
  kSettings = 'f'
};
// Long options are numbered from here, above any single character, so their codes cannot meet
// those of the short forms.
constexpr int kFirstLong = 256;

// An option's code is 256 plus its place in LongOptions: the third gets 258, and LongOptionOf(258)
// finds index 2 again. Both rely on the same order.
std::vector<option> GetoptTable() {
  std::vector<option> table;
  int code = kFirstLong;
  for (const LongOption& taken : LongOptions()) {
    table.push_back(
        option{taken.name, taken.takesValue ? required_argument : no_argument, nullptr, code++});
  }
  // getopt_long finds the end of the table by this zeroed entry.
  table.push_back(option{nullptr, 0, nullptr, 0});
  return table;
}

std::string Quoted(std::string_view text) { return "'" + VisibleText(text) + "'"; }

// An unknown long option, or an abbreviation of several, in getopt_long's
// words.
std::string UnknownLongOption(std::string_view argument) {
  std::string_view name = argument.substr(2);
  // Cuts off a value: "--name=x" is looked up as "name", and a word with no '=' stays whole.
  name = name.substr(0, name.find('='));
  std::string candidates;
  int count = 0;
  for (const LongOption& known : LongOptions()) {
    // An empty name, as in "--=x", would be a prefix of every option and list them all.
    if (name.empty() || !std::string_view(known.name).starts_with(name)) continue;
    candidates += " '--" + std::string(known.name) + "'";
    ++count;
  }
  if (count > 1) {
    return "option " + Quoted("--" + std::string(name)) +
           " is ambiguous; possibilities:" + candidates;
  }
  return "unrecognized option " + Quoted(argument);
}

const LongOption& LongOptionOf(int code) {
  return LongOptions()[static_cast<std::size_t>(code - kFirstLong)];
}

std::string LongName(int code) { return std::string("--") + LongOptionOf(code).name; }

// What getopt_long refused: code '?' or ':' with its optopt.
std::string RefusalMessage(int code, int refused, std::string_view argument) {
  // A ':' means a missing value; optopt then holds the option's code, long or short.
  if (code == ':') {
    if (refused >= kFirstLong) {
      return "option '" + LongName(refused) + "' requires an argument (" +
             LongOptionOf(refused).needs + ")";
    }
    return std::string("option requires an argument -- '") + static_cast<char>(refused) + "' (" +
           (refused == kSettings ? "a file" : "a directory") + ")";
  }
  if (refused >= kFirstLong) return "option '" + LongName(refused) + "' doesn't allow an argument";
  // For '?', optopt is 0 when a long option was unknown or ambiguous, and only the word itself can
  // tell which.
  if (refused != 0)
    return "invalid option -- " + Quoted(std::string(1, static_cast<char>(refused)));
  return UnknownLongOption(argument);
}

std::string BadValue(std::string_view option, const char* needs, std::string_view value) {
  return "option '" + std::string(option) + "' needs " + needs + ", not " + Quoted(value);
}

void AddToTail(CommandLine& line, std::string_view word) {
  if (!line.tail.empty()) line.tail += ' ';
  line.tail += word;
}

bool IsCharacterDevice(std::string_view word) {
  std::error_code ignored;
  // The error_code form makes a path that does not exist a plain false, where the other form would
  // throw.
  return std::filesystem::is_character_file(std::filesystem::path(word), ignored);
}

// The command tail's words; anything else is a mistake, most likely a
// device meant for the serial port.
std::string TakeOperand(CommandLine& line, std::string_view word) {
  static constexpr std::string_view kTailWords[] = {"A", "R", "AR", "RA", "/A", "/R"};
  // Compared in capitals, so "ar" is taken too, but the tail keeps the word as it was typed.
  if (std::ranges::find(kTailWords, AsciiUpper(word)) != std::end(kTailWords)) {
    AddToTail(line, word);
    return "";
  }
  if (word.starts_with("/dev/") || IsCharacterDevice(word)) {
    return Quoted(word) + " is a device, not a word of the command tail: use --com1=DEVICE";
  }
  return "unexpected argument " + Quoted(word) + ": the command tail takes A, R, AR, RA, /A or /R";
}

std::string TakeShort(CommandLine& line, int code, const char* value) {
  switch (code) {
    case kAuto:
      AddToTail(line, "A");
      break;
    case kRedials:
      AddToTail(line, "R");
      break;
    case kHelp:
      line.help = true;
      break;
    case kVersion:
      line.version = true;
      break;
    case kDirectory:
      // An empty value, as from -C "", counts as given for getopt_long, so it is refused here.
      if (*value == '\0') return BadValue("-C", "a directory", value);
      line.directory = value;
      break;
    case kSettings:
      if (*value == '\0') return BadValue("-f", "a file", value);
      line.settingsFile = value;
      break;
    default:
      break;
  }
  return "";
}

std::string TakeLong(CommandLine& line, int code, const char* value) {
  const LongOption& taken = LongOptionOf(code);
  // optarg is null for an option without a value, and a string cannot be built from null.
  const std::string text = value != nullptr ? value : "";
  if (taken.keep(line, text)) return "";
  return BadValue(LongName(code), taken.needs, text);
}

// One step of the scan: what getopt_long returned, with the word it came
// from; a message for what cannot be taken.
std::string TakeArgument(CommandLine& line, int code, std::string_view argument) {
  // The leading '-' of the option string makes getopt_long return each plain word as code 1, in
  // its place, with the word in optarg.
  if (code == 1) return TakeOperand(line, optarg);
  if (code == '?' || code == ':') return RefusalMessage(code, optopt, argument);
  if (code >= kFirstLong) return TakeLong(line, code, optarg);
  return TakeShort(line, code, optarg);
}

bool Unattended(const CommandLine& line) {
  return AsciiUpper(line.tail).find('A') != std::string::npos;
}

std::string CheckCombinations(const CommandLine& line) {
  // A negative line delay and a speed of 1 count as not given.
  const bool simOptions = !line.simFaults.empty() || !line.simUtc.empty() ||
                          !line.simClock.empty() || line.simLineDelayMs >= 0 ||
                          !line.simKernel.empty() || line.simSpeed != 1;
  if (simOptions && !line.simulate) {
    return "--sim-fault, --sim-utc, --sim-clock, --sim-line-delay, --sim-kernel and "
           "--sim-speed need --simulate";
  }
  // A clock set from a world that runs fast would be set wrong.
  if (line.simSpeed != 1 && UsesSystemClock(line)) {
    return "--sim-speed needs the program's own clock, not --clock=system";
  }
  return "";
}

}  // namespace

// Options as getopt_long reads them (unique abbreviations, "--opt VALUE" and
// "--opt=VALUE", "--" to end them); every other word is a word of the
// command tail, in its place.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> words{"horodial"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::vector<option> table = GetoptTable();
  const int argc = static_cast<int>(words.size());
  optind = 0;  // a fresh scan each time
  // Keeps getopt_long from printing messages of its own; they are put together here.
  opterr = 0;
  // Later messages are dropped, so the user is told of the earliest mistake, and a bad combination
  // shows only if every word was accepted.
  const auto note = [&](std::string message) {
    if (line.error.empty()) line.error = std::move(message);
  };
  for (;;) {
    // Read before the call, because getopt_long moves optind past the word, and past a separate
    // value too. In a cluster such as "-ah" it stays on the word until the last letter.
    const int seen = optind;
    // The ':' after the '-' makes a missing value come back as ':' and not as '?'.
    const int code = getopt_long(argc, argv.data(), "-:hVarC:f:", table.data(), nullptr);
    if (code == -1) break;
    // The word the option came from (the scan starts at word 1).
    note(TakeArgument(line, code, words[static_cast<std::size_t>(std::max(seen, 1))]));
  }
  // Plain words were already returned by the scan, so what is left here stood after "--".
  for (int i = optind; i < argc; ++i) note(TakeOperand(line, words[static_cast<std::size_t>(i)]));
  note(CheckCombinations(line));
  // A query needs the automatic mode: a tail of "R" becomes "R A", while "ar" already has its A
  // and stays as it is.
  if (line.query && !Unattended(line)) AddToTail(line, "A");
  return line;
}

std::string NormaliseCommandTail(std::string_view tail) {
  const auto first = tail.find_first_not_of(' ');
  // Only leading spaces go; a tail of nothing but spaces becomes empty.
  return AsciiUpper(first == std::string_view::npos ? std::string_view{} : tail.substr(first));
}

void ApplyCommandTail(RunMode& mode, std::string_view tail) {
  const std::string text = NormaliseCommandTail(tail);
  // The letters count wherever they stand: "/a r" becomes "/A R" and turns on both. A missing
  // letter leaves the mode as it was.
  if (text.find('A') != std::string::npos) mode.autoMode = kTrue;
  if (text.find('R') != std::string::npos) AllowRedials(mode);
}

bool UsesSystemClock(const CommandLine& line) {
  // An explicit choice wins over --simulate; without one, only a simulated run keeps off the
  // system clock.
  if (line.clock != ClockChoice::Default) return line.clock == ClockChoice::System;
  return !line.simulate;
}

}  // namespace horodial
