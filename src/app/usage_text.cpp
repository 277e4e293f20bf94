/*
 * Builds the help and version texts as strings and leaves the printing to the caller. The help is
 * one fixed text except for the simulated fault names, which the caller passes in and FaultLines
 * wraps to fit between the last option and the closing paragraphs. Limits, defaults and exit
 * statuses are written out in the words, so they do not follow the constants elsewhere in the
 * program.
 */
#include "app/usage_text.h"

namespace horodial {

namespace {

// One less than an 80-column terminal, so a full row does not touch the last column. The
// description column counts from zero: 27 characters stand before each description in the main
// list.
constexpr std::size_t kWidth = 79;
constexpr std::size_t kDescriptionColumn = 27;

// The fault names after "--sim-fault=NAME", wrapped below its description.
std::string FaultLines(const std::vector<std::string_view>& names) {
  const std::string indent(kDescriptionColumn, ' ');
  std::string text = "  --sim-fault=NAME         (repeatable) a fault of the simulated world:\n";
  std::string row = indent;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The comma belongs to the word, so it is counted in the width and cannot be pushed past the
    // edge or onto the next row.
    const std::string word = std::string(names[i]) + (i + 1 < names.size() ? "," : "");
    // The 1 is the blank between words: a row of 70 characters takes a word of 8 (79 in all), but
    // a word of 9 would make 80 and starts a new row. The first test keeps a word longer than the
    // 52 free columns from leaving an empty row before it; such a word stands alone and runs over.
    if (row.size() > indent.size() && row.size() + 1 + word.size() > kWidth) {
      text += row + "\n";
      row = indent;
    }
    row += (row.size() > indent.size() ? " " : "") + word;
  }
  // The last row is still unwritten when the loop ends, so it is added here. An empty list gives
  // the heading and one row of blanks.
  return text + row + "\n";
}

}  // namespace

// Adjacent literals join into one before the + operators apply, so FaultLines' string is what
// makes the sum a std::string. When an option is added, keep its description at column 27 and its
// row within 79, as the wrapped names do. The 1000s in the paragraph on privileges repeat
// kPrivilegedLineDelayLimitMs and kPrivilegedMaxStepSeconds, and statuses 4, 5 and 6 repeat the
// kExit constants; changing one of those means changing the words here too.
std::string UsageText(const std::vector<std::string_view>& simFaults) {
  return "Usage: horodial [OPTION]... [A] [R]\n"
         "Sets the computer's clock from a dial-up time service through a Hayes modem.\n"
         "The command tail, in any case: A or /A unattended (dial, set the clock, end),\n"
         "R or /R ten automatic redials, AR or RA both.\n"
         "  -a, -r                   the same as A and R\n"
         "  -h, --help               this text\n"
         "  -V, --version            the version and the build\n"
         "  -C, --directory=DIR      work in DIR (its settings and capture files)\n"
         "  -f, --settings=FILE      the settings file (else ./HD340.DAT, then\n"
         "                           ~/.config/horodial/, then /etc/horodial/)\n"
         "  --com1=DEVICE            the serial device of COM1: (/dev/ttyS0)\n"
         "  --com2=DEVICE            the serial device of COM2: (/dev/ttyS1)\n"
         "  --lock-dir=DIR           where the lock file LCK..NAME goes (/run/lock)\n"
         "  --clock=system|virtual   set the system clock (CAP_SYS_TIME) or its own\n"
         "  --service=usno|nist      the USNO's time line (7E1) or NIST's ACTS (8N1,\n"
         "                           3034944774; the line delay measured by echo)\n"
         "  --time-line=DIGITS       dialled after the dial string for the time (7621594)\n"
         "                           (repeatable: a failed call tries the next number)\n"
         "  --info-line=DIGITS       dialled after the dial string for information\n"
         "  --carrier=dcd|replies    a call is up by DCD, or by CONNECT until NO CARRIER\n"
         "                           (default: DCD; results without modem lines)\n"
         "  --query                  make the time call, report the offset, set nothing\n"
         "  --line-delay=MS          added to the announced time at the on-time mark\n"
         "  --marks=N                on-time marks that must agree, 1 to 9 (3)\n"
         "  --max-calls=N            unattended calls that may fail (no terminal: 10)\n"
         "  --if-unsynced            an unattended run calls only when the kernel says\n"
         "                           the clock is unsynchronised (or 100 ms out)\n"
         "  --force                  step a clock that a time daemon or the kernel's\n"
         "                           phase-locked loop keeps (else: status 7)\n"
         "  --max-step=SECONDS       the largest step made unasked, 0 for any (1000)\n"
         "  --verbose                without a terminal: log the screen's rows too\n"
         "  --show-keys              show the codes of each key as it is received\n"
         "  --simulate               the built-in simulated modems and time service\n"
         "  --sim-utc=YYYY-MM-DDTHH:MM:SS    the simulated world's true UTC at the start\n"
         "  --sim-clock=YYYY-MM-DDTHH:MM:SS  the computer's clock (UTC) at the start\n"
         "                                   (default: 197 s behind)\n"
         "  --sim-line-delay=MS[,JITTER]     a telephone circuit's one-way delay\n"
         "  --sim-kernel=synced|unsynced|pll|daemon  the simulated machine's kernel\n"
         "  --sim-speed=N            the simulated world runs N times faster (1 to 1000)\n" +
         FaultLines(simFaults) +
         "Run with privileges from its file (setcap, set-user-ID), it refuses --simulate\n"
         "with --clock=system, serial devices that are no serial port, --line-delay above\n"
         "1000, --max-step of 0 or above 1000, --lock-dir, -C and -f.\n"
         "Esc leaves the menus; Ctrl-C ends at once, hanging up and restoring the\n"
         "terminal (at least 80x25). Without a terminal, standard output is a log of\n"
         "events. Exit status: 0 clock set (or read, or ended from the menu), 1 not set,\n"
         "2 usage, 3 output not written, 4 no privilege for an unattended run, 5 line\n"
         "may still be up, 6 no settings file, 7 the clock is another program's, 8 the\n"
         "service's time refused (before the build date, or a step over --max-step not\n"
         "confirmed), 128+N signal N.\n";
}

std::string VersionText() {
  // The directives below choose the middle of a single expression, so each branch has to end with
  // a + for the closing bracket to attach. Clang is tested first because it defines __GNUC__ as
  // well and would otherwise be reported as g++. The leading std::string is needed because two
  // character pointers cannot be added.
  return std::string("HORODIAL ") + kVersion + ", Linux edition (built with " +
#if defined(__clang__)
         "clang " + __clang_version__ +
#elif defined(__GNUC__)
         "g++ " + __VERSION__ +
#else
         "an unknown compiler" +
#endif
         ")";
}

}  // namespace horodial
