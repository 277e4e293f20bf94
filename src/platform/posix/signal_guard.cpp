#include "platform/posix/signal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/modem_hang_up.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

// Every signal whose default action ends the process, but for SIGKILL and
// SIGSTOP, which cannot be caught, and the real-time ones, added at run time.
constexpr std::array kEndingSignals{SIGTERM, SIGHUP,    SIGINT,    SIGQUIT, SIGUSR1,
                                    SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF, SIGIO,
                                    SIGPWR,  SIGSTKFLT, SIGXCPU,   SIGXFSZ};
// The ending signals a terminal library may take for a restore of its own
// when it starts (curses: SIGINT and SIGTERM, where they were left at their
// default); only these are looked at again after it has.
constexpr std::array kTakenAtStart{SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Everything the handlers touch is plain static storage, set up before the
// handlers are installed or published through a length of zero first.
volatile std::sig_atomic_t gPending = 0;
volatile std::sig_atomic_t gWakeWriteFd = -1;
volatile std::sig_atomic_t gRestoreFd = -1;
volatile std::sig_atomic_t gRestoreLength = 0;
volatile std::sig_atomic_t gHaveTermios = 0;
volatile std::sig_atomic_t gRestored = 0;
constexpr std::size_t kRestoreCapacity = 512;
char gRestoreBytes[kRestoreCapacity];
termios gSavedTermios{};
volatile std::sig_atomic_t gHaveUnlinkPath = 0;
char gUnlinkPath[PATH_MAX];
// The line is set by the program's thread and its call state also by the
// serial reader's: lock-free atomics, which a handler may read.
std::atomic<int> gLineFd{-1};
std::atomic<bool> gLineHasDtr{false};
std::atomic<bool> gLineCallUp{false};
std::atomic<long> gLineGuardMs{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<long>::is_always_lock_free);

bool gGuardAlive = false;
int gWakeReadFd = -1;
std::vector<int> gEnding;  // the ending signals the live guard handles
std::array<struct sigaction, NSIG> gPrevious{};
std::terminate_handler gPreviousTerminate = nullptr;

// A stack of its own for the fatal handlers, so a stack overflow still
// restores the terminal.
constexpr std::size_t kAltStackSize = 64 * 1024;
alignas(16) char gAltStack[kAltStackSize];
stack_t gPreviousAltStack{};

// Async-signal-safe: write() and tcsetattr() only, and at most once.
void RestoreTerminalNow() {
  if (gRestored != 0) return;
  gRestored = 1;
  const int fd = gRestoreFd;
  if (fd < 0) return;
  WriteAll(fd, gRestoreBytes, static_cast<std::size_t>(gRestoreLength));
  if (gHaveTermios != 0) tcsetattr(fd, TCSANOW, &gSavedTermios);
}

// Async-signal-safe: unlink() only, and at most once.
void RemoveLockNow() {
  if (gHaveUnlinkPath == 0) return;
  gHaveUnlinkPath = 0;
  unlink(gUnlinkPath);
}

void SleepMs(long ms) {
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// A speed of 0 is the terminal interface's hang-up: the driver drops DTR.
void DropDtrNow(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0 || cfsetospeed(&modes, B0) != 0) return;
  tcsetattr(fd, TCSANOW, &modes);
}

// The hang-up's escape and command, without waiting for the answers that
// nothing here can read: silence, "+++", silence (the modem is then in
// command mode), ATH. A line held by flow control waits no longer than a
// guard time for each part.
void EscapeAndHangUpNow(int fd) {
  const long guard = gLineGuardMs;
  const int wait = static_cast<int>(guard);
  SleepMs(guard);
  WriteAll(fd, kEscapeSequence.data(), kEscapeSequence.size(), wait);
  SleepMs(guard);
  WriteAll(fd, kHangUpCommand.data(), kHangUpCommand.size(), wait);
}

// Async-signal-safe: tcgetattr(), cfsetospeed(), tcsetattr(), write(),
// poll() and nanosleep() only, and at most once. What is written leaves
// the line as the process's descriptors close.
void HangUpNow() {
  const int fd = gLineFd.exchange(-1);
  if (fd < 0) return;
  if (gLineHasDtr) {
    DropDtrNow(fd);
  } else if (gLineCallUp) {
    EscapeAndHangUpNow(fd);
  }
}

// The lock goes last: the line is this program's until it has hung up.
void EmergencyCleanUp() {
  RestoreTerminalNow();
  HangUpNow();
  RemoveLockNow();
}

void OnEndingSignal(int signalNumber) {
  if (gPending == 0) {
    const int savedErrno = errno;
    gPending = signalNumber;
    const char byte = 1;
    if (gWakeWriteFd >= 0) (void)!write(gWakeWriteFd, &byte, 1);
    errno = savedErrno;
    return;
  }
  EmergencyCleanUp();
  _exit(128 + signalNumber);
}

void OnFatalSignal(int signalNumber) {
  EmergencyCleanUp();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signalNumber, &fallback, nullptr);
  raise(signalNumber);  // delivered with the default action once this returns
}

[[noreturn]] void OnTerminate() {
  EmergencyCleanUp();
  std::abort();
}

void Install(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  if (sigaction(signalNumber, &action, previous) != 0) {
    throw std::system_error(errno, std::generic_category(), "sigaction");
  }
}

void InstallEnding(int signalNumber, struct sigaction* previous) {
  Install(signalNumber, OnEndingSignal, SA_RESTART, previous);
}

std::vector<int> EndingSignals(BrokenPipe pipe) {
  std::vector<int> signals(kEndingSignals.begin(), kEndingSignals.end());
  if (pipe == BrokenPipe::kEnds) signals.push_back(SIGPIPE);
  for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) signals.push_back(realTime);
  return signals;
}

void IgnoreBrokenPipe() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &gPrevious[SIGPIPE]);
}

void OpenWakePipe() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  gWakeReadFd = fds[0];
  gWakeWriteFd = fds[1];
}

void UseAltStack() {
  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = kAltStackSize;
  sigaltstack(&stack, &gPreviousAltStack);
}

// Published through a length of zero while the bytes change.
void KeepRestoreBytes(const std::string& restoreBytes) {
  gRestoreLength = 0;
  const std::size_t length = std::min(restoreBytes.size(), kRestoreCapacity);
  std::memcpy(gRestoreBytes, restoreBytes.data(), length);
  gRestoreLength = static_cast<std::sig_atomic_t>(length);
}

}  // namespace

void HoldEndingSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int signalNumber : EndingSignals(BrokenPipe::kEnds)) sigaddset(&held, signalNumber);
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

SignalGuard::SignalGuard(BrokenPipe pipe) {
  if (gGuardAlive) throw std::logic_error("only one SignalGuard at a time");
  gPending = 0;
  OpenWakePipe();
  UseAltStack();
  gEnding = EndingSignals(pipe);
  if (pipe == BrokenPipe::kIgnored) IgnoreBrokenPipe();
  for (int signalNumber : gEnding) InstallEnding(signalNumber, &gPrevious[signalNumber]);
  for (int signalNumber : kFatalSignals) {
    Install(signalNumber, OnFatalSignal, SA_ONSTACK | SA_RESETHAND, &gPrevious[signalNumber]);
  }
  gPreviousTerminate = std::set_terminate(OnTerminate);
  gGuardAlive = true;
}

SignalGuard::~SignalGuard() {
  // SIGPIPE's previous action is kept whether it was handled or ignored.
  if (std::find(gEnding.begin(), gEnding.end(), SIGPIPE) == gEnding.end()) {
    sigaction(SIGPIPE, &gPrevious[SIGPIPE], nullptr);
  }
  for (int signalNumber : gEnding) sigaction(signalNumber, &gPrevious[signalNumber], nullptr);
  for (int signalNumber : kFatalSignals) sigaction(signalNumber, &gPrevious[signalNumber], nullptr);
  gEnding.clear();
  std::set_terminate(gPreviousTerminate);
  sigaltstack(&gPreviousAltStack, nullptr);
  close(gWakeWriteFd);
  close(gWakeReadFd);
  gWakeWriteFd = -1;
  gWakeReadFd = -1;
  gPending = 0;
  gGuardAlive = false;
}

int SignalGuard::PendingSignal() const { return gPending; }

int SignalGuard::WakeFd() const { return gWakeReadFd; }

void SignalGuard::SetEmergencyRestore(int terminalFd, const std::string& restoreBytes) {
  ClearEmergencyRestore();
  gHaveTermios = tcgetattr(terminalFd, &gSavedTermios) == 0 ? 1 : 0;
  KeepRestoreBytes(restoreBytes);
  gRestored = 0;
  gRestoreFd = terminalFd;
}

void SignalGuard::SetEmergencyRestoreBytes(const std::string& restoreBytes) {
  KeepRestoreBytes(restoreBytes);
}

void SignalGuard::ClearEmergencyRestore() {
  gRestoreFd = -1;
  gRestoreLength = 0;
  gHaveTermios = 0;
}

void SignalGuard::SetEmergencyUnlink(const std::string& path) {
  gHaveUnlinkPath = 0;
  if (path.size() >= sizeof gUnlinkPath) return;
  std::memcpy(gUnlinkPath, path.c_str(), path.size() + 1);
  gHaveUnlinkPath = 1;
}

void SignalGuard::ClearEmergencyUnlink(const std::string& path) {
  if (gHaveUnlinkPath != 0 && path == gUnlinkPath) gHaveUnlinkPath = 0;
}

void SignalGuard::SetEmergencyHangUp(int lineFd, bool hasDtr, Delay escapeGuard) {
  gLineFd = -1;
  gLineHasDtr = hasDtr;
  gLineCallUp = false;
  gLineGuardMs =
      static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(escapeGuard).count());
  gLineFd = lineFd;
}

void SignalGuard::SetEmergencyCallUp(bool up) { gLineCallUp = up; }

void SignalGuard::ClearEmergencyHangUp(int lineFd) {
  int expected = lineFd;
  gLineFd.compare_exchange_strong(expected, -1);
}

void KeepEndingHandlers() {
  if (!gGuardAlive) return;
  for (int signalNumber : kTakenAtStart) {
    if (std::find(gEnding.begin(), gEnding.end(), signalNumber) == gEnding.end()) continue;
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    if (current.sa_handler != OnEndingSignal) InstallEnding(signalNumber, nullptr);
  }
}

}  // namespace horodial::posix
