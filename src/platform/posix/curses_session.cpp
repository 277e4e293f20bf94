#include "platform/posix/curses_session.h"

#include <langinfo.h>
#include <pthread.h>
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
#include "platform/posix/terminal_grow.h"
#include "platform/posix/terminfo_strings.h"

namespace horodial::posix {

namespace {

constexpr int kEscapeDelayMs = 25;

bool CharactersAreUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// Glyphs above 127 only show in a UTF-8 locale; C.UTF-8 is the one that is
// always there.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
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

}  // namespace

CursesSession::CursesSession() {
  UseUtf8Locale();
  RequireTerminal();
  const TerminalDescription description = ReadTerminalDescription(STDOUT_FILENO);
  if (const TerminalEntry entry = description.entry; entry != TerminalEntry::kUsable) {
    throw std::runtime_error(
        "cannot drive a terminal of type \"" + TerminalName() + "\"" +
        (entry == TerminalEntry::kNoCursorAddressing ? " (it cannot place the cursor)" : ""));
  }
  // Before curses reads the size: a terminal that grows starts whole.
  AskToHoldWholeScreen(STDOUT_FILENO);
  // Saved before curses changes any mode, for a restore from a signal handler.
  leaving_ = description.leaving;
  SignalGuard::SetEmergencyRestore(STDOUT_FILENO, EmergencyRestoreBytes(leaving_));
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    SignalGuard::ClearEmergencyRestore();
    throw std::runtime_error("cannot drive a terminal of type \"" + TerminalName() + "\"");
  }
  KeepEndingHandlers();
  WatchResizeSignals();
  maskBefore_ = HoldBackResizes();
  SetInputModes();
  depth_ = StartColours();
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
