#pragma once
// Runs the whole program on the simulated world, with emulated modems on
// both ports, in a thread of its own and
// hands control back and forth with the test: the program runs until the
// screen matches what the test waits for, the program can do nothing more
// without input, its virtual-time budget is spent, or it ends. Only one side
// runs at a time.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/program.h"
#include "platform/sim/sim_world.h"
#include "support/row_text.h"  // the screen helpers the runner's users read it with

namespace horodial::testing {

class ProgramRunner : private sim::WaitObserver {
 public:
  using Condition = std::function<bool(const ScreenFrame&)>;

  explicit ProgramRunner(std::string commandTail = "", const sim::LocalDateTime& clockStart = {});
  // The same with a computer clock of the test's own in place of the
  // world's simulated one.
  ProgramRunner(std::string commandTail, const sim::LocalDateTime& clockStart, DosClock& clock);
  ~ProgramRunner() override;
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  sim::SimWorld& World() { return world_; }
  Program& TheProgram() { return program_; }
  const ScreenFrame& Screen() const { return world_.display.LastFrame(); }

  // Runs until the condition holds on a shown frame; false if the program
  // ended, went idle or used up the virtual-time budget first.
  bool RunUntil(const Condition& condition, Delay budget = std::chrono::hours(1));
  bool RunUntilText(std::string_view text, Delay budget = std::chrono::hours(1));
  // Runs to the end; the exit status, or nothing if it did not end.
  std::optional<int> RunToEnd(Delay budget = std::chrono::hours(1));

  // True if the program ended by an exception nothing in it caught.
  bool FailedWithException() const { return failedWithException_; }

  // Puts a settings file holding the start-up values in the current directory.
  void PutDefaultSettingsFile();
  void PutSettingsFile(const SettingsRecord& settings);

  void Press(std::string key, Delay after = Delay{0}) {
    world_.keyboard.Press(std::move(key), world_.time.Now() + after);
  }

 private:
  void OnWait(bool idle) override;
  Platform PlatformWithModems(DosClock* clock = nullptr);
  void Resume(const Condition& condition, Delay budget);
  void ProgramThread();

  sim::SimWorld world_;
  Platform platform_;
  Program program_;

  std::mutex mutex_;
  std::condition_variable turn_;
  bool programsTurn_ = false;
  bool stopping_ = false;
  bool ended_ = false;
  bool failedWithException_ = false;
  std::optional<int> exitStatus_;
  Condition condition_;
  Delay deadline_{0};
  std::thread thread_;
};

}  // namespace horodial::testing
