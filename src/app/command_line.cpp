#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <iterator>

#include "base/ascii_text.h"
#include "base/redial_counter.h"

namespace horodial {

namespace {

bool TakeFlag(CommandLine& line, const std::string& option) {
  if (option == "--help") return line.help = true;
  if (option == "--version") return line.version = true;
  if (option == "--simulate") return line.simulate = true;
  if (option == "--show-keys") return line.showKeys = true;
  if (option == "--query") return line.query = true;
  if (option == "--verbose") return line.verbose = true;
  return false;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool TakeCarrier(CommandLine& line, const std::string& value) {
  if (value == "dcd") return line.carrier = CarrierChoice::Dcd, true;
  if (value == "replies") return line.carrier = CarrierChoice::Replies, true;
  return false;
}

// --name=value options; an empty error means it was taken.
bool TakeValue(CommandLine& line, const std::string& name, const std::string& value) {
  if (name == "--com1" && !value.empty()) return line.com1 = value, true;
  if (name == "--com2" && !value.empty()) return line.com2 = value, true;
  if (name == "--lock-dir" && !value.empty()) return line.lockDir = value, true;
  if (name == "--clock" && (value == "system" || value == "virtual")) {
    line.clock = value == "system" ? ClockChoice::System : ClockChoice::Virtual;
    return true;
  }
  if (name == "--time-line" && AllDigits(value)) return line.timeLine = value, true;
  if (name == "--info-line" && AllDigits(value)) return line.infoLine = value, true;
  if (name == "--carrier") return TakeCarrier(line, value);
  if (name == "--max-calls" && AllDigits(value) && value.size() <= 6) {
    return line.maxCalls = std::stoi(value), true;
  }
  if (name == "--line-delay" && AllDigits(value) && value.size() <= 6) {
    return line.lineDelayMs = std::stoi(value), true;
  }
  if (name == "--marks" && value.size() == 1 && value >= "1" && value <= "9") {
    return line.marks = value[0] - '0', true;
  }
  if (name == "--sim-utc" && !value.empty()) return line.simUtc = value, true;
  if (name == "--sim-clock" && !value.empty()) return line.simClock = value, true;
  if (name == "--sim-fault" && !value.empty()) {
    line.simFaults.push_back(value);
    return true;
  }
  return false;
}

// The long options as getopt_long takes them; a value option's name is
// checked by TakeValue, a flag's by TakeFlag.
enum ShortForm { kAuto = 'a', kRedials = 'r', kHelp = 'h', kVersion = 'V', kDirectory = 'C' };
constexpr int kFirstLong = 256;

struct LongOption {
  const char* name;
  bool takesValue;
};
constexpr LongOption kLongOptions[] = {
    {"help", false},     {"version", false},  {"simulate", false},  {"show-keys", false},
    {"query", false},    {"verbose", false},  {"com1", true},       {"com2", true},
    {"lock-dir", true},  {"clock", true},     {"time-line", true},  {"info-line", true},
    {"carrier", true},   {"max-calls", true}, {"line-delay", true}, {"sim-utc", true},
    {"sim-clock", true}, {"sim-fault", true}, {"directory", true},  {"marks", true}};
constexpr std::size_t kLongCount = std::size(kLongOptions);

std::vector<option> GetoptTable() {
  std::vector<option> table;
  for (std::size_t i = 0; i < kLongCount; ++i) {
    table.push_back(option{kLongOptions[i].name,
                           kLongOptions[i].takesValue ? required_argument : no_argument, nullptr,
                           kFirstLong + static_cast<int>(i)});
  }
  table.push_back(option{nullptr, 0, nullptr, 0});
  return table;
}

void AddToTail(CommandLine& line, std::string_view word) {
  if (!line.tail.empty()) line.tail += ' ';
  line.tail += word;
}

bool TakeLong(CommandLine& line, const LongOption& taken, const char* value) {
  const std::string name = std::string("--") + taken.name;
  if (name == "--directory") return !(line.directory = value ? value : "").empty();
  return taken.takesValue ? TakeValue(line, name, value ? value : "") : TakeFlag(line, name);
}

bool TakeShort(CommandLine& line, int code, const char* value) {
  switch (code) {
    case kAuto:
      AddToTail(line, "A");
      return true;
    case kRedials:
      AddToTail(line, "R");
      return true;
    case kHelp:
      return line.help = true;
    case kVersion:
      return line.version = true;
    case kDirectory:
      return !(line.directory = value ? value : "").empty();
    default:
      return false;
  }
}

void Refuse(CommandLine& line, std::string_view argument) {
  if (line.error.empty()) {
    line.error = "unknown or malformed option '" + VisibleText(argument) + "' (try --help)";
  }
}

}  // namespace

// Options as getopt_long reads them (unique abbreviations, "--opt VALUE" and
// "--opt=VALUE", "--" to end them); every other word joins the command tail
// in its place.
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
  opterr = 0;
  for (;;) {
    const int seen = optind;
    const int code = getopt_long(argc, argv.data(), "-:hVarC:", table.data(), nullptr);
    if (code == -1) break;
    // The word the option came from (the scan starts at word 1).
    const std::string_view argument = words[static_cast<std::size_t>(std::max(seen, 1))];
    if (code == 1) {
      AddToTail(line, optarg);
    } else if (code >= kFirstLong) {
      if (!TakeLong(line, kLongOptions[code - kFirstLong], optarg)) Refuse(line, argument);
    } else if (!TakeShort(line, code, optarg)) {
      Refuse(line, argument);
    }
  }
  for (int i = optind; i < argc; ++i) AddToTail(line, words[static_cast<std::size_t>(i)]);
  const bool simOptions = !line.simFaults.empty() || !line.simUtc.empty() || !line.simClock.empty();
  if (line.error.empty() && simOptions && !line.simulate) {
    line.error = "--sim-fault, --sim-utc and --sim-clock need --simulate";
  }
  return line;
}

std::string NormaliseCommandTail(std::string_view tail) {
  const auto first = tail.find_first_not_of(' ');
  return AsciiUpper(first == std::string_view::npos ? std::string_view{} : tail.substr(first));
}

void ApplyCommandTail(ProgramState& state, std::string_view tail) {
  const std::string text = NormaliseCommandTail(tail);
  if (text.find('A') != std::string::npos) state.autoMode = kTrue;
  if (text.find('R') != std::string::npos) AllowRedials(state);
}

bool UsesSystemClock(const CommandLine& line) {
  if (line.clock != ClockChoice::Default) return line.clock == ClockChoice::System;
  return !line.simulate;
}

namespace {

// The length of the UTF-8 sequence at the start of text for a character
// from U+00A0 up, or 0.
std::size_t PrintableUtf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                             : lead >= 0xE0                ? 3
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                                                           : 0;
  if (length == 0 || text.size() < length) return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  return length;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    std::size_t taken = 1;
    if (c < 0x20 || c == 0x7F) {
      shown += '^';
      shown += static_cast<char>(c ^ 0x40);
    } else if (c < 0x80) {
      shown += static_cast<char>(c);
    } else if ((taken = PrintableUtf8Length(text)) > 0) {
      shown += text.substr(0, taken);
    } else {
      taken = 1;
      shown += std::string("\\x") + kHexDigits[c >> 4] + kHexDigits[c & 0xF];
    }
    text.remove_prefix(taken);
  }
  return shown;
}

namespace {

// The names after "--sim-fault=NAME  (repeatable) ", wrapped as the text is.
std::string FaultLines(const std::vector<std::string_view>& names) {
  constexpr std::size_t kWidth = 79;
  const std::string indent(17, ' ');
  std::string text = "  --sim-fault=NAME  (repeatable)";
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string word = std::string(names[i]) + (i + 1 < names.size() ? "," : "");
    if (text.size() - lineStart + 1 + word.size() > kWidth) {
      text += "\n";
      lineStart = text.size();
      text += indent.substr(1);
    }
    text += " " + word;
  }
  return text + "\n";
}

}  // namespace

std::string UsageText(const std::vector<std::string_view>& simFaults) {
  return "Usage: horodial [OPTION]... [A] [R]     (-h --help, -V --version)\n"
         "Sets the computer's clock from a dial-up time service through a Hayes modem.\n"
         "  A, -a  unattended: dial, set the clock, end;  R, -r  ten redials (/a /r AR)\n"
         "  --com1=DEVICE, --com2=DEVICE  serial devices of COM1:, COM2: (/dev/ttyS0, 1)\n"
         "  --lock-dir=DIR  where the device's lock file LCK..NAME goes (/run/lock)\n"
         "  --clock=system|virtual  the system clock (needs CAP_SYS_TIME) or its own\n"
         "  --time-line=, --info-line=DIGITS  dialled after the dial string (7621594)\n"
         "  --carrier=dcd|replies  call up by DCD, or by CONNECT/NO CARRIER (default:\n"
         "                 DCD; results where there are no modem lines or DCD is held on)\n"
         "  --query  report the clock's offset, set nothing;  --line-delay=MS  added at\n"
         "                 the mark;  --max-calls=N  unattended calls (no terminal: 10)\n"
         "  --marks=N  on-time marks that must agree; their median sets the clock (3)\n"
         "  --simulate     the built-in simulated modems and time service, with:\n"
         "  --sim-utc=, --sim-clock=YYYY-MM-DDTHH:MM:SS  the world's true UTC and the\n"
         "                 computer's clock (UTC) at the start (default: 197 s behind)\n" +
         FaultLines(simFaults) +
         "  --show-keys    key codes as received;  -C, --directory=DIR  work in DIR\n"
         "Esc leaves the menus; Ctrl-C ends at once, hanging up and restoring the\n"
         "terminal (at least 80x25). Without a terminal, standard output is a log of\n"
         "events (--verbose: the screen's rows too). Exit status: 0 clock set (or read,\n"
         "or ended from the menu), 1 not set, 2 usage, 3 output not written, 4 no\n"
         "privilege for an unattended run, 5 line may still be up, 128+N signal N.\n";
}

}  // namespace horodial
