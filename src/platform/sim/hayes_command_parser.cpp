/*
 * Turns the text of a line into a list of commands and, separately, a dial string into what is to
 * be dialled. One cursor moves forward over the line; each letter picks a parser that takes its
 * own number or text from that cursor, so commands need no separator. One bad command rejects the
 * whole line, and nothing is run here. A D command carries its dial string unread, so a line can
 * parse although ParseHayesDial later refuses that string.
 */
#include "platform/sim/hayes_command_parser.h"

#include <array>
#include <span>

#include "base/ascii_text.h"
#include "platform/sim/hayes_profile.h"

namespace horodial::sim {

namespace {

using Kind = HayesCommand::Kind;

constexpr int kLargestValue = 255;
// Must stay above kLargestValue and the digit limits, so that a capped number is still refused.
constexpr int kTooLarge = 1000;  // numbers are capped here while read

// Commands of one letter and an optional digit (a missing digit is 0).
struct DigitCommand {
  char letter;
  Kind kind;
  int largest;
};

constexpr std::array<DigitCommand, 10> kDigitCommands{{
    {'E', Kind::kEcho, 1},
    {'V', Kind::kVerbose, 1},
    {'Q', Kind::kQuiet, 1},
    {'F', Kind::kDuplex, 1},
    {'M', Kind::kSpeakerMode, 3},
    {'L', Kind::kSpeakerLevel, 3},
    {'H', Kind::kHangUp, 0},
    {'O', Kind::kOnline, 1},
    {'Z', Kind::kReset, 0},
    {'I', Kind::kIdentify, 3},
}};

// The same after an ampersand.
constexpr std::array<DigitCommand, 3> kAmpersandCommands{{
    {'F', Kind::kFactoryReset, 0},
    {'C', Kind::kDcdMode, 1},
    {'D', Kind::kDtrMode, 3},
}};

HayesCommand Command(Kind kind, int value = 0) {
  HayesCommand command{};
  command.kind = kind;
  command.value = value;
  return command;
}

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipSpaces();
    return pos_ >= text_.size();
  }
  // The next character, upper case; only when not AtEnd().
  char Next() { return AsciiUpper(text_[pos_++]); }
  bool Take(char wanted) {
    // AtEnd() moves past blanks even when the wanted character is not there; the character itself
    // then stays for the next command.
    if (AtEnd() || AsciiUpper(text_[pos_]) != wanted) return false;
    ++pos_;
    return true;
  }
  // A decimal number, or nothing when no digit follows.
  std::optional<int> Number() {
    if (AtEnd() || !IsDigit(text_[pos_])) return std::nullopt;
    int value = 0;
    // AtEnd() skips blanks between digits as well, so "S1 2" names register 12.
    while (!AtEnd() && IsDigit(text_[pos_])) {
      value = value * 10 + (text_[pos_++] - '0');
      // Capping at every digit prevents overflow: 99999 goes 9, 99, 999, 1000, 1000.
      if (value > kTooLarge) value = kTooLarge;
    }
    return value;
  }
  std::string_view Rest() {
    // Blanks are kept, as the dial string is stored as typed.
    const std::string_view rest = text_.substr(pos_);
    pos_ = text_.size();
    return rest;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<HayesCommand> ParseDigitCommand(std::span<const DigitCommand> table, char letter,
                                              Cursor& in) {
  for (const DigitCommand& row : table) {
    if (row.letter != letter) continue;
    // The whole number is read, not one digit: E10 is refused as 10, not taken as E1 and a stray
    // 0.
    const int value = in.Number().value_or(0);
    if (value > row.largest) return std::nullopt;
    return Command(row.kind, value);
  }
  return std::nullopt;
}

std::optional<HayesCommand> ParseRegister(Cursor& in) {
  HayesCommand command = Command(Kind::kSelectRegister);
  if (const std::optional<int> n = in.Number()) {
    if (*n >= kRegisterCount) return std::nullopt;
    command.reg = *n;
  }
  if (in.Take('=')) {
    command.kind = Kind::kSetRegister;
    // "S7=" without a number stores 0.
    command.value = in.Number().value_or(0);
    if (command.value > kLargestValue) return std::nullopt;
  } else if (in.Take('?')) {
    command.kind = Kind::kShowRegister;
  } else if (command.reg < 0) {
    return std::nullopt;  // a bare S
  }
  return command;
}

std::optional<HayesCommand> ParseOne(char letter, Cursor& in) {
  switch (letter) {
    case 'D': {
      HayesCommand dial = Command(Kind::kDial);
      dial.dial = in.Rest();
      return dial;
    }
    case 'A':
      return Command(Kind::kAnswer);
    case 'S':
      return ParseRegister(in);
    case '&':
      // Next() does not check for the end, so a lone ampersand must be caught first.
      if (in.AtEnd()) return std::nullopt;
      return ParseDigitCommand(kAmpersandCommands, in.Next(), in);
    default:
      return ParseDigitCommand(kDigitCommands, letter, in);
  }
}

bool EndsLine(Kind kind) {
  // D has already used up the text; after A or Z the remainder is not even checked, so unknown
  // letters there do not reject the line.
  return kind == Kind::kDial || kind == Kind::kAnswer || kind == Kind::kReset;
}

bool IsDialDigit(char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#'; }

void DialDigit(char c, HayesDial& dial) {
  if (dial.tone) {
    dial.digits += c;
    ++dial.toneDigits;
  } else if (c != '*' && c != '#') {
    dial.digits += c;
    ++dial.pulseDigits;
    // A pulse-dialled 205 adds 2 + 10 + 5 = 17 pulses.
    dial.pulses += c == '0' ? 10 : c - '0';
  }
}

// One character of a dial string other than a digit; false when unknown.
bool DialModifier(char c, HayesDial& dial) {
  switch (c) {
    case 'T':
    case 'P':
      // Affects only the digits that follow: P12T3 counts two pulse digits and one tone digit, and
      // ends with tone set.
      dial.tone = c == 'T';
      return true;
    case ',':
      ++dial.pauses;
      return true;
    case 'W':
      ++dial.dialToneWaits;
      return true;
    case '@':
      ++dial.quietAnswerWaits;
      return true;
    case '!':
      ++dial.flashes;
      return true;
    case ' ':
    case '-':
    case '(':
    case ')':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<HayesDial> ParseHayesDial(std::string_view text, bool tone) {
  HayesDial dial;
  dial.tone = tone;
  for (char c : text) {
    c = AsciiUpper(c);
    if (c == ';') {
      dial.stayInCommandMode = true;
      // Whatever follows the semicolon is not checked, so it cannot make the string fail.
      break;
    }
    if (IsDialDigit(c)) {
      DialDigit(c, dial);
    } else if (!DialModifier(c, dial)) {
      return std::nullopt;
    }
  }
  return dial;
}

std::optional<HayesCommandLine> ParseHayesLine(std::string_view body) {
  Cursor in(body);
  // An empty body returns this empty list, which is a valid line and not the same as nothing.
  HayesCommandLine commands;
  while (!in.AtEnd()) {
    const char letter = in.Next();
    std::optional<HayesCommand> command = ParseOne(letter, in);
    if (!command) return std::nullopt;
    commands.push_back(std::move(*command));
    if (EndsLine(commands.back().kind)) break;
  }
  return commands;
}

}  // namespace horodial::sim
