#pragma once
// Runs a command in a pseudo-terminal and reads everything it writes back
// through a terminal emulator, so a test can look at the cells, the cursor
// and the terminal modes the way a user's terminal would show them, type
// keys into it, resize it and signal it. Every wait sleeps in poll(2).

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty/pty_child.h"
#include "support/row_text.h"
#include "vterm_model.h"

namespace horodial::e2e {

using Millis = std::chrono::milliseconds;
using pty::ExitStatus;

class PtyScreen {
 public:
  // Starts command[0] (an absolute path) with its arguments on a new
  // terminal of rows x cols, with TERM=xterm-256color and a C.UTF-8 locale,
  // in the given directory (the current one when empty), with the extra
  // NAME=value environment entries.
  PtyScreen(const std::vector<std::string>& command, int rows, int cols,
            const std::string& directory = "",
            const std::vector<std::string>& extraEnvironment = {});

  // Writes bytes as if typed at the keyboard, all in one write.
  void Type(std::string_view bytes) { child_.Write(bytes); }
  // Changes the terminal size; the child gets SIGWINCH.
  void Resize(int rows, int cols);
  void Signal(int signalNumber) { child_.Signal(signalNumber); }
  // Stops the child's output as a terminal does when the user types XOFF
  // (Ctrl-S): its writes to the terminal block until ResumeOutput.
  void StallOutput();
  void ResumeOutput() { child_.SetOutputFlowControl(false); }

  // Reads output until the condition holds, the deadline passes or the
  // child's side of the terminal closes.
  bool WaitUntil(const std::function<bool()>& condition, Millis timeout);
  // True once the UTF-8 text shows within one row of the screen.
  bool WaitForText(std::string_view text, Millis timeout);
  // Reads output for the whole period, or until the terminal closes.
  void ReadFor(Millis period);
  // Reads output until none has come for the quiet period; false if output
  // still flows at the deadline.
  bool WaitForQuiet(Millis quiet, Millis timeout);
  // Reads output until the child has ended and its terminal closed; the
  // status, or nothing if the child still runs at the deadline.
  std::optional<ExitStatus> WaitForExit(Millis timeout);

  const VtermModel& Terminal() const { return model_; }
  ScreenCell Cell(int row, int column) const { return model_.Cell(row, column); }
  std::string RowText(int row) const;  // UTF-8, every column
  bool ScreenContains(std::string_view text) const;
  std::string ScreenText() const;  // the rows without trailing blanks, for messages
  CursorPosition Cursor() const { return model_.Cursor(); }
  bool CursorVisible() const { return model_.CursorVisible(); }
  bool AltScreen() const { return model_.AltScreen(); }
  bool PenIsDefault() const { return model_.PenIsDefault(); }

  // Everything the program wrote so far, as raw bytes.
  const std::string& Output() const { return output_; }
  std::size_t BytesRead() const { return output_.size(); }
  pid_t Pid() const { return child_.Pid(); }

 private:
  using Clock = std::chrono::steady_clock;
  bool PollOnce(Clock::time_point deadline, bool watchExit);
  void ReadAvailable();

  VtermModel model_;
  pty::PtyChild child_;
  std::string output_;
  bool closed_ = false;  // the child's side hung up and everything is read
};

// The same trim as for the program's own screens.
using testing::TrimRight;
std::string ToUtf8(char32_t ch);

}  // namespace horodial::e2e
