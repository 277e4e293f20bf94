// Fuzz target: any run of what the terminal reports (characters, named
// keys, names no terminal sends), decoded key by key. Each key is nothing,
// one character, or character 0 and a scan code; each takes at least the
// event it starts with, so the decoding ends.

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/key_decoder.h"

namespace {

using horodial::posix::InputEvent;

constexpr std::string_view kNames[] = {
    "KEY_UP",    "KEY_DOWN",  "KEY_LEFT",  "KEY_RIGHT", "KEY_HOME",  "KEY_END",    "KEY_PPAGE",
    "KEY_NPAGE", "KEY_IC",    "KEY_DC",    "KEY_BTAB",  "KEY_B2",    "KEY_ENTER",  "KEY_BACKSPACE",
    "KEY_F(1)",  "KEY_F(10)", "KEY_F(12)", "KEY_F(13)", "KEY_F(63)", "KEY_RESIZE", "KEY_MOUSE",
    "kRIT5",     "kLFT3",     "kUP7",      "kDN2",      "kHOM6",     "kEND8",      "kDC5",
    "kIC3",      "kPRV5",     "kNXT9",     "ka2",       "kb1",       "kb3",        "kc2",
    "KEY_SF",    "KEY_SR",    "KEY_SLEFT", "kRIT",      "kRIT0",     "kRIT99",     "",
};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

// Bytes below 0x80 are characters; 0x80 to 0xEF name a key (from the table,
// or, for 0xEF, as the next byte's count of bytes); 0xF0 and above start a
// character of any code point, from the next three bytes.
std::deque<InputEvent> EventsOf(std::string_view bytes) {
  std::deque<InputEvent> events;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < 0x80) {
      events.push_back(InputEvent::Character(b));
    } else if (b == 0xEF && i + 1 < bytes.size()) {
      const std::size_t length = static_cast<std::uint8_t>(bytes[++i]) % 16;
      events.push_back(InputEvent::Special(std::string(bytes.substr(i + 1, length))));
      i += length;
    } else if (b < 0xF0) {
      events.push_back(InputEvent::Special(std::string(kNames[(b - 0x80) % kNameCount])));
    } else {
      char32_t c = 0;
      for (int k = 0; k < 3 && i + 1 < bytes.size(); ++k) {
        c = (c << 8) | static_cast<std::uint8_t>(bytes[++i]);
      }
      events.push_back(InputEvent::Character(c));
    }
  }
  return events;
}

class QueuedInput final : public horodial::posix::InputSource {
 public:
  explicit QueuedInput(std::deque<InputEvent> events) : events_(std::move(events)) {}
  std::optional<InputEvent> ReadNow() override {
    if (events_.empty()) return std::nullopt;
    InputEvent next = std::move(events_.front());
    events_.pop_front();
    return next;
  }
  void PushBack(InputEvent event) override { events_.push_front(std::move(event)); }
  std::size_t Left() const { return events_.size(); }

 private:
  std::deque<InputEvent> events_;
};

bool IsKey(const std::string& key) {
  return key.size() <= 1 || (key.size() == 2 && key[0] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QueuedInput input(EventsOf(std::string_view(reinterpret_cast<const char*>(data), size)));
  while (const std::optional<InputEvent> first = input.ReadNow()) {
    const std::size_t before = input.Left() + 1;
    try {
      if (!IsKey(horodial::posix::DecodeKey(*first, input))) __builtin_trap();
    } catch (const horodial::EndRequested& end) {
      if (end.signalNumber != SIGINT) __builtin_trap();
    }
    if (input.Left() >= before) __builtin_trap();
  }
  return 0;
}
