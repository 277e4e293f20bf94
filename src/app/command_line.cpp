#include "app/command_line.h"

namespace horodial {

namespace {

bool TakeFlag(CommandLine& line, const std::string& option) {
  if (option == "--help") return line.help = true;
  if (option == "--version") return line.version = true;
  if (option == "--simulate") return line.simulate = true;
  if (option == "--show-keys") return line.showKeys = true;
  return false;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && argument.starts_with("--")) {
      if (!TakeFlag(line, argument) && line.error.empty()) {
        line.error = "unknown option '" + argument + "' (try --help)";
      }
      continue;
    }
    if (!line.tail.empty()) line.tail += ' ';
    line.tail += argument;
  }
  return line;
}

std::string UsageText() {
  return "Usage: horodial [OPTION]... [A] [R]\n"
         "Sets the computer's clock from a dial-up time service through a\n"
         "Hayes-command modem.\n"
         "\n"
         "  A            unattended run: dial the time line, set the clock, end\n"
         "  R            allow ten automatic redials\n"
         "  (the letters count anywhere and in either case: /a /r, AR, ...)\n"
         "\n"
         "  --simulate   run against the built-in simulated modem and time service\n"
         "  --show-keys  show the codes of each key as the program receives it\n"
         "  --help       show this text and end\n"
         "  --version    show the version and end\n"
         "\n"
         "Keys: Esc leaves the menus. Ctrl-C ends the program at once from any\n"
         "screen, hanging up the modem and restoring the terminal (exit status\n"
         "130). The terminal must be at least 80 columns by 25 rows.\n";
}

}  // namespace horodial
