#include "platform/posix/curses_terminal.h"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/curses_session.h"
#include "platform/posix/frame_painter.h"
#include "platform/posix/frame_replay.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/key_input.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

constexpr int kColourVideoMode = 0x5003;      // 80 columns, colour text
constexpr int kMonochromeVideoMode = 0x5007;  // 80 columns, monochrome text

}  // namespace

// Declared in this order so they start in it and end the other way round.
struct CursesTerminal::Parts {
  CursesSession session;
  FramePainter painter{session.Depth()};
  CursesKeyInput keys{painter.Pad()};
  std::deque<std::string> takenIn;  // decoded keys not yet returned
};

CursesTerminal::CursesTerminal() : parts_(std::make_unique<Parts>()) {}

CursesTerminal::~CursesTerminal() {
  // Curses leaves the alternate screen on endwin; the last frame is then
  // drawn again on the normal screen so it stays in view.
  std::string replay;
  if (const ScreenFrame* last = parts_->painter.FrameInView()) {
    replay = FrameAsAnsiText(*last, parts_->session.Depth());
  }
  parts_->session.End();
  WriteAll(STDOUT_FILENO, replay.data(), replay.size());
  parts_.reset();
}

void CursesTerminal::Show(const ScreenFrame& frame) { parts_->painter.Show(frame); }

int CursesTerminal::ReadVideoMode() {
  return parts_->session.Depth() == ColourDepth::kMonochrome ? kMonochromeVideoMode
                                                             : kColourVideoMode;
}

std::string CursesTerminal::PollKey() {
  if (parts_->takenIn.empty()) return ReadKey();
  std::string key = std::move(parts_->takenIn.front());
  parts_->takenIn.pop_front();
  return key;
}

// Events that make no key are passed over, so "" means curses holds no more
// input and a wait on the descriptor will not sleep through any.
std::string CursesTerminal::ReadKey() {
  while (std::optional<InputEvent> event = parts_->keys.ReadNow()) {
    if (event->kind == InputEvent::Kind::kSpecialKey && event->keyName == "KEY_RESIZE") {
      parts_->painter.NoteResize();
      continue;
    }
    std::string key = DecodeKey(*event, parts_->keys);
    if (!key.empty()) return key;
  }
  return {};
}

void CursesTerminal::FollowSize() { parts_->painter.FollowSize(); }

Delay CursesTerminal::RepaintDueIn() const { return parts_->painter.RepaintDueIn(); }

void CursesTerminal::TakeInKeys() {
  for (std::string key = ReadKey(); !key.empty(); key = ReadKey()) {
    parts_->takenIn.push_back(std::move(key));
  }
}

void CursesTerminal::DiscardTypeAhead() {
  parts_->takenIn.clear();
  parts_->keys.Discard();
}

int CursesTerminal::InputFd() const { return STDIN_FILENO; }

bool CursesTerminal::KeyPending() const {
  return !parts_->takenIn.empty() || parts_->keys.Pending();
}

}  // namespace horodial::posix
