/*
 * The SIGWINCH handler sets a flag, then hands the signal on to the action it replaced.
 * WatchResizeSignals saves that action, and TakeResizeSignal reads and clears the flag from
 * ordinary code.
 */
#include "platform/posix/resize_signal.h"

#include <csignal>

namespace horodial::posix {

namespace {

volatile std::sig_atomic_t gResized = 1;
struct sigaction gCursesAction {};

void NoteResize(int signal, siginfo_t* info, void* context) {
  gResized = 1;
  // SA_SIGINFO says which member of the action's union holds the handler. SIG_DFL and SIG_IGN are
  // markers rather than functions, so they are not called.
  if ((gCursesAction.sa_flags & SA_SIGINFO) != 0) {
    if (gCursesAction.sa_sigaction != nullptr) gCursesAction.sa_sigaction(signal, info, context);
  } else if (gCursesAction.sa_handler != SIG_DFL && gCursesAction.sa_handler != SIG_IGN) {
    gCursesAction.sa_handler(signal);
  }
}

}  // namespace

void WatchResizeSignals() {
  struct sigaction action {};
  action.sa_sigaction = NoteResize;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  sigaction(SIGWINCH, &action, &before);
  // Installed twice (a second session), it must not call itself.
  if (!((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction == NoteResize)) {
    gCursesAction = before;
  }
  gResized = 1;
}

bool TakeResizeSignal() {
  const bool resized = gResized != 0;
  gResized = 0;
  return resized;
}

}  // namespace horodial::posix
