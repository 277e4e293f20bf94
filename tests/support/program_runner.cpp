/*
 * Lets a test and a whole program take turns on two threads, with programsTurn_ saying whose turn
 * it is. Resume stores a condition and a deadline, hands the turn over and blocks. OnWait hands it
 * back from inside the program's waits once the condition holds, the program is idle or the
 * deadline is reached, and ProgramThread does so when the program ends. Because the sides
 * alternate, the test can use the world between calls without locking.
 */
#include "support/program_runner.h"

#include "app/main_sequence.h"
#include "settings/settings_file_format.h"

namespace horodial::testing {

ProgramRunner::ProgramRunner(std::string commandTail, const sim::LocalDateTime& clockStart)
    : world_(clockStart), platform_(PlatformWithModems()), program_(platform_) {
  program_.app.commandTail = std::move(commandTail);
  world_.waiter.SetObserver(this);
}

ProgramRunner::ProgramRunner(std::string commandTail, const sim::LocalDateTime& clockStart,
                             DosClock& clock)
    : world_(clockStart), platform_(PlatformWithModems(&clock)), program_(platform_) {
  program_.app.commandTail = std::move(commandTail);
  world_.waiter.SetObserver(this);
}

// Called while the members are still being initialised, so it may use only world_, which is
// declared before platform_ and program_.
Platform ProgramRunner::PlatformWithModems(DosClock* clock) {
  world_.UseEmulatedModems();
  Platform platform = world_.platform();
  if (clock == nullptr) return platform;
  return Platform{platform.display, platform.keyboard, *clock,          platform.waiter,
                  platform.files,   platform.serial,   platform.speaker};
}

ProgramRunner::~ProgramRunner() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    // A program parked in OnWait is woken by being given the turn, sees stopping_ and throws,
    // which unwinds it so that join can return.
    stopping_ = true;
    programsTurn_ = true;
  }
  turn_.notify_all();
  thread_.join();
}

void ProgramRunner::ProgramThread() {
  {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [this] { return programsTurn_; });
  }
  std::optional<int> status;
  try {
    status = RunProgram(program_);
  } catch (const sim::SimulationStopped&) {
  } catch (...) {
    failedWithException_ = true;
  }
  std::lock_guard lock(mutex_);
  ended_ = true;
  exitStatus_ = status;
  programsTurn_ = false;
  turn_.notify_all();
}

// Runs on the program's thread at every wait.
void ProgramRunner::OnWait(bool idle) {
  std::unique_lock lock(mutex_);
  if (stopping_) throw sim::SimulationStopped{};
  const bool met = condition_ && condition_(world_.display.LastFrame());
  // The condition is tried only at waits, so a frame replaced before the next wait goes unseen.
  if (!met && !idle && world_.time.Now() < deadline_) return;
  programsTurn_ = false;
  turn_.notify_all();
  turn_.wait(lock, [this] { return programsTurn_; });
  if (stopping_) throw sim::SimulationStopped{};
}

void ProgramRunner::Resume(const Condition& condition, Delay budget) {
  std::unique_lock lock(mutex_);
  if (ended_) return;
  condition_ = condition;
  deadline_ = world_.time.Now() + budget;
  programsTurn_ = true;
  if (!thread_.joinable()) thread_ = std::thread([this] { ProgramThread(); });
  turn_.notify_all();
  turn_.wait(lock, [this] { return !programsTurn_; });
  condition_ = nullptr;
}

bool ProgramRunner::RunUntil(const Condition& condition, Delay budget) {
  Resume(condition, budget);
  // The last frame is tested afresh, so a program that has already ended can still give true.
  return condition(world_.display.LastFrame());
}

bool ProgramRunner::RunUntilText(std::string_view text, Delay budget) {
  const std::string wanted(text);
  return RunUntil([wanted](const ScreenFrame& frame) { return ScreenShows(frame, wanted); },
                  budget);
}

std::optional<int> ProgramRunner::RunToEnd(Delay budget) {
  Resume([](const ScreenFrame&) { return false; }, budget);
  std::lock_guard lock(mutex_);
  // A program that ended by an exception has no status either, so this is empty for it too.
  return ended_ ? exitStatus_ : std::nullopt;
}

void ProgramRunner::PutDefaultSettingsFile() { PutSettingsFile(DefaultSettings()); }

void ProgramRunner::PutSettingsFile(const SettingsRecord& settings) {
  world_.files.Put(kSettingsFileName, EncodeSettingsFile(settings));
}

}  // namespace horodial::testing
