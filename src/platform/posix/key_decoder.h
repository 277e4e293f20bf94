#pragma once
// Turns what the terminal reports (characters and named special keys) into
// keys in the DOS forms: one character, or character 0 and a scan code.

#include <optional>
#include <string>

namespace horodial::posix {

struct InputEvent {
  enum class Kind { kCharacter, kSpecialKey };
  Kind kind = Kind::kCharacter;
  char32_t character = 0;  // for kCharacter
  std::string keyName;     // for kSpecialKey, as curses names it: "KEY_F(1)", "kRIT5"

  static InputEvent Character(char32_t c) { return {Kind::kCharacter, c, {}}; }
  static InputEvent Special(std::string name) { return {Kind::kSpecialKey, 0, std::move(name)}; }
  bool operator==(const InputEvent&) const = default;
};

// Where the decoder reads the rest of a key that spans several events.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next event if one is there at once.
  virtual std::optional<InputEvent> ReadNow() = 0;
  // Hands an event back; it is read again next, before anything newer.
  virtual void PushBack(InputEvent event) = 0;
};

// The key that starts with this event, reading more from the source where a
// key takes several events. "" when the event stands for no key (unknown,
// swallowed, not representable). Ctrl-C throws EndRequested{SIGINT}.
std::string DecodeKey(const InputEvent& first, InputSource& more);

}  // namespace horodial::posix
