#include "platform/posix/curses_session.h"

#include <langinfo.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/posix/resize_signal.h"
#include "platform/posix/restore_bytes.h"
#include "platform/posix/signal_guard.h"
#include "platform/posix/size_notice.h"
#include "platform/posix/terminal_grow.h"
#include "platform/posix/terminfo_strings.h"

// A start of curses that fails (no entry for $TERM) leaves its first
// allocation behind, in a process that then ends; a build with the leak
// checker is told it is expected.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
#endif
#endif

namespace horodial::posix {

namespace {

constexpr int kEscapeDelayMs = 25;

bool CharactersAreUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// Glyphs above 127 only show in a UTF-8 locale; C.UTF-8 is the one that is
// always there. Only the character type is taken from the environment: the
// other parts of a locale are never used (numbers, dates and the log's
// month names keep their one form) and each would be a file opened at start.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (!CharactersAreUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void RequireTerminal() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
}

std::string TerminalName() {
  const char* name = std::getenv("TERM");
  return name != nullptr ? name : "";
}

// Raw keys (Ctrl-C, Ctrl-S and Enter as characters), no echo, function keys
// decoded, reads that never block and a short wait after Esc.
void SetInputModes() {
  raw();
  nonl();
  noecho();
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
}

ColourDepth StartColours() {
  if (!has_colors() || start_color() != OK) return ColourDepth::kMonochrome;
  const ColourDepth depth = ChooseColourDepth(true, COLORS, COLOR_PAIRS);
  if (depth == ColourDepth::kEight) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (const PairColours& pair : PairsToDefine(depth)) {
    init_pair(static_cast<short>(pair.pair), static_cast<short>(pair.foreground),
              static_cast<short>(pair.background));
  }
  return depth;
}

// Curses notes a resize in its SIGWINCH handler. Held back outside the
// waits, which let it in, it cannot slip in just before a sleep and be
// missed until the next key.
sigset_t HoldBackResizes() {
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &resize, &before);
  return before;
}

// A terminal smaller than the screen is asked to grow once its entry is
// known to be usable, and curses is told the size it grew to.
void GrowToWholeScreen() {
  if (HoldsWholeScreen(COLS, LINES) || !AskToHoldWholeScreen(STDOUT_FILENO)) return;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) resizeterm(size.ws_row, size.ws_col);
}

}  // namespace

CursesSession::CursesSession() {
  UseUtf8Locale();
  RequireTerminal();
  // The modes are saved before curses changes any, for a restore from a
  // signal handler; the bytes to write follow once the entry is read.
  SignalGuard::SetEmergencyRestore(STDOUT_FILENO, "");
  termios shellModes{};
  const bool haveShellModes = tcgetattr(STDOUT_FILENO, &shellModes) == 0;
  // Curses reads the terminal's entry here, the one reading of it, and
  // writes nothing until the first refresh.
  screen_ = newterm(nullptr, stdout, stdin);
  const TerminalDescription description =
      screen_ != nullptr ? DescribeLoadedTerminal() : TerminalDescription{};
  if (description.entry != TerminalEntry::kUsable) {
    if (haveShellModes) tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes);
    Refuse(description.entry);
  }
  leaving_ = description.leaving;
  SignalGuard::SetEmergencyRestoreBytes(EmergencyRestoreBytes(leaving_));
  KeepEndingHandlers();
  GrowToWholeScreen();
  WatchResizeSignals();
  maskBefore_ = HoldBackResizes();
  SetInputModes();
  depth_ = StartColours();
}

// Refused before anything is written to the terminal: an entry without
// cursor addressing has nothing for curses to send at its start.
void CursesSession::Refuse(TerminalEntry entry) {
  if (screen_ != nullptr) delscreen(screen_);
  screen_ = nullptr;
  SignalGuard::ClearEmergencyRestore();
  throw std::runtime_error(
      "cannot drive a terminal of type \"" + TerminalName() + "\"" +
      (entry == TerminalEntry::kNoCursorAddressing ? " (it cannot place the cursor)" : ""));
}

CursesSession::~CursesSession() {
  End();
  delscreen(screen_);
  SignalGuard::ClearEmergencyRestore();
}

void CursesSession::End() {
  if (ended_) return;
  ended_ = true;
  endwin();
  // Off the alternate screen now: leaving it again would put the cursor
  // back where it was before the program started.
  leaving_.exitCaMode.reset();
  SignalGuard::SetEmergencyRestore(STDOUT_FILENO, EmergencyRestoreBytes(leaving_));
  pthread_sigmask(SIG_SETMASK, &maskBefore_, nullptr);
}

}  // namespace horodial::posix
