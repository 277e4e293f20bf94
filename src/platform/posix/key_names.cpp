/*
 * Turns special keys into DOS keys by two routes that share the same tables. A curses name is
 * tried as a function key number, then in a fixed list, then as a pad name with a modifier digit.
 * An escape sequence is taken apart by its introducer, parameters and final byte. Both routes end
 * in a fixed key or in Pad or Function, which choose the scan code by xterm's modifier number. An
 * empty string means no key and goes up to the caller as it is.
 */
#include "platform/posix/key_names.h"

#include <charconv>
#include <optional>

#include "base/ascii_text.h"

namespace horodial::posix {

namespace {

// xterm's modifier numbers: 1 none, 2 Shift, 3 Alt, 4 Alt+Shift, 5 Ctrl,
// 6 Ctrl+Shift. The PC has no codes for Shift with these keys, so Shift
// counts for nothing.
enum class Modifier { kNone, kAlt, kCtrl, kOther };

// Numbers outside 1 to 6, such as 7 for Alt+Ctrl, become kOther, for which Pad gives no key.
Modifier ModifierOf(int xtermNumber) {
  switch (xtermNumber) {
    case 1:
    case 2:
      return Modifier::kNone;
    case 3:
    case 4:
      return Modifier::kAlt;
    case 5:
    case 6:
      return Modifier::kCtrl;
    default:
      return Modifier::kOther;
  }
}

struct PadKey {
  std::string_view base;  // curses' name without the modifier digit
  int plain, ctrl, alt;   // scan codes
};

// Rows follow the field order plain, ctrl, alt: kRIT gives 77 alone, 116 with modifier 5 and 157
// with modifier 3.
constexpr PadKey kPad[] = {{"kUP", 72, 141, 152},  {"kDN", 80, 145, 160},  {"kLFT", 75, 115, 155},
                           {"kRIT", 77, 116, 157}, {"kHOM", 71, 119, 151}, {"kEND", 79, 117, 159},
                           {"kPRV", 73, 132, 153}, {"kNXT", 81, 118, 161}, {"kIC", 82, 146, 162},
                           {"kDC", 83, 147, 163}};

const PadKey* FindPad(std::string_view base) {
  for (const PadKey& key : kPad) {
    if (key.base == base) return &key;
  }
  return nullptr;
}

std::string Pad(const PadKey* key, int xtermModifier) {
  // FindPad and PadByFinal return null for what they don't know, and callers pass that on
  // unchecked.
  if (key == nullptr) return {};
  switch (ModifierOf(xtermModifier)) {
    case Modifier::kNone:
      return ExtendedKey(key->plain);
    case Modifier::kAlt:
      return ExtendedKey(key->alt);
    case Modifier::kCtrl:
      return ExtendedKey(key->ctrl);
    case Modifier::kOther:
      break;
  }
  return {};
}

// Function key n (1-12) with a modifier.
std::string Function(int n, int xtermModifier) {
  if (n < 1 || n > 12) return {};
  // Shift has codes of its own here, so the raw xterm number is used and not ModifierOf. F1 to F10
  // form one run per modifier, with F11 and F12 apart: Shift+F3 is 83 + 3 = 86, Shift+F12 is 136.
  // Modifiers 4 and 6 give no key.
  switch (xtermModifier) {
    case 1:
      return n <= 10 ? ExtendedKey(58 + n) : ExtendedKey(n == 11 ? 133 : 134);
    case 2:
      return n <= 10 ? ExtendedKey(83 + n) : ExtendedKey(n == 11 ? 135 : 136);
    case 5:
      return n <= 10 ? ExtendedKey(93 + n) : ExtendedKey(n == 11 ? 137 : 138);
    case 3:
      return n <= 10 ? ExtendedKey(103 + n) : ExtendedKey(n == 11 ? 139 : 140);
    default:
      return {};
  }
}

// Curses numbers function keys 1-12 plain, then 12 each with Shift, Ctrl,
// Ctrl+Shift and Alt.
std::string CursesFunction(int n) {
  // Modifier 6 has no codes in Function but must keep its place, or the Alt group would shift.
  static constexpr int kGroupModifier[] = {1, 2, 5, 6, 3};
  if (n < 1 || n > 60) return {};
  // For n = 29, 28 % 12 + 1 = 5 and 28 / 12 = 2, so it is F5 with modifier 5 (Ctrl), code 98. The
  // limit of 60 keeps the index within the five groups.
  return Function((n - 1) % 12 + 1, kGroupModifier[(n - 1) / 12]);
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: empty text, trailing characters and overflow all give
  // nullopt. A leading minus is accepted, so ranges are left to the callers and the switches
  // behind them.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct Named {
  std::string_view name;
  int scanCode;  // 0 for a plain character
  char character;
};

// The shifted pad keys have curses names of their own and get the plain scan codes, matching how
// ModifierOf treats Shift.
constexpr Named kNamed[] = {{"KEY_HOME", 71, 0},      {"KEY_UP", 72, 0},
                            {"KEY_PPAGE", 73, 0},     {"KEY_LEFT", 75, 0},
                            {"KEY_RIGHT", 77, 0},     {"KEY_END", 79, 0},
                            {"KEY_DOWN", 80, 0},      {"KEY_NPAGE", 81, 0},
                            {"KEY_IC", 82, 0},        {"KEY_DC", 83, 0},
                            {"KEY_BTAB", 15, 0},      {"KEY_B2", 76, 0},
                            {"KEY_A1", 71, 0},        {"ka2", 72, 0},
                            {"KEY_A3", 73, 0},        {"kb1", 75, 0},
                            {"kb3", 77, 0},           {"KEY_C1", 79, 0},
                            {"kc2", 80, 0},           {"KEY_C3", 81, 0},
                            {"KEY_SHOME", 71, 0},     {"KEY_SR", 72, 0},
                            {"KEY_SPREVIOUS", 73, 0}, {"KEY_SLEFT", 75, 0},
                            {"KEY_SRIGHT", 77, 0},    {"KEY_SEND", 79, 0},
                            {"KEY_SF", 80, 0},        {"KEY_SNEXT", 81, 0},
                            {"KEY_SIC", 82, 0},       {"KEY_SDC", 83, 0},
                            {"KEY_ENTER", 0, '\r'},   {"KEY_BACKSPACE", 0, '\b'},
                            {"kpADD", 0, '+'},        {"kpSUB", 0, '-'},
                            {"kpMUL", 0, '*'},        {"kpDIV", 0, '/'},
                            {"kpDOT", 0, '.'},        {"kpCMA", 0, ','},
                            {"kpZRO", 0, '0'}};

std::string Listed(std::string_view name) {
  for (const Named& key : kNamed) {
    if (key.name != name) continue;
    // A scan code of 0 selects the character, so a row must fill exactly one of the two.
    return key.scanCode != 0 ? ExtendedKey(key.scanCode) : std::string(1, key.character);
  }
  return {};
}

// "kRIT5": a cursor-pad key and xterm's modifier digit.
std::string ModifiedPad(std::string_view name) {
  if (name.size() < 2) return {};
  const std::optional<int> modifier = Number(name.substr(name.size() - 1));
  // "kRIT5" splits into kRIT and 5 and gives 116. A name that ends in no digit, such as "kUP",
  // stops here.
  if (!modifier || *modifier < 2) return {};
  return Pad(FindPad(name.substr(0, name.size() - 1)), *modifier);
}

// The pad key a final byte stands for in "ESC [ 1 ; m A" and "ESC O A".
const PadKey* PadByFinal(char final) {
  switch (final) {
    case 'A':
      return FindPad("kUP");
    case 'B':
      return FindPad("kDN");
    case 'C':
      return FindPad("kRIT");
    case 'D':
      return FindPad("kLFT");
    case 'H':
      return FindPad("kHOM");
    case 'F':
      return FindPad("kEND");
    default:
      return nullptr;
  }
}

// "ESC [ n ; m ~": the VT220 editing keys and function keys.
std::string TildeKey(int n, int modifier) {
  switch (n) {
    case 1:
    case 7:
      return Pad(FindPad("kHOM"), modifier);
    case 2:
      return Pad(FindPad("kIC"), modifier);
    case 3:
      return Pad(FindPad("kDC"), modifier);
    case 4:
    case 8:
      return Pad(FindPad("kEND"), modifier);
    case 5:
      return Pad(FindPad("kPRV"), modifier);
    case 6:
      return Pad(FindPad("kNXT"), modifier);
    default:
      break;
  }
  // The numbering skips 16 and 22, hence the three offsets: 15 is F5, 17 is F6, 21 is F10 and 23
  // is F11. The skipped numbers give no key.
  if (n >= 11 && n <= 15) return Function(n - 10, modifier);
  if (n >= 17 && n <= 21) return Function(n - 11, modifier);
  if (n == 23 || n == 24) return Function(n - 12, modifier);
  return {};
}

// A parameter left out counts as 1.
std::optional<int> Parameter(std::string_view text) { return text.empty() ? 1 : Number(text); }

std::string CsiKey(std::string_view parameters, char final) {
  const std::size_t separator = parameters.find(';');
  // Without a semicolon the separator is npos and substr takes all the parameters.
  const std::optional<int> first = Parameter(parameters.substr(0, separator));
  const std::optional<int> modifier =
      separator == std::string_view::npos ? 1 : Parameter(parameters.substr(separator + 1));
  // A second semicolon ends here too, since "5;2" is not one number.
  if (!first || !modifier) return {};
  if (final == '~') return TildeKey(*first, *modifier);
  // Back-tab, the same code as KEY_BTAB in the list; with parameters it falls through to
  // PadByFinal, which has no Z.
  if (final == 'Z' && parameters.empty()) return ExtendedKey(15);
  // "1;2Q" is F2 with Shift, 83 + 2 = 85. For letter finals the first number only has to parse;
  // its value is not used.
  if (final >= 'P' && final <= 'S') return Function(final - 'P' + 1, *modifier);
  return Pad(PadByFinal(final), *modifier);
}

}  // namespace

std::string KeyForName(std::string_view name) {
  constexpr std::string_view kFunction = "KEY_F(";
  if (name.starts_with(kFunction) && name.ends_with(")")) {
    // A name of this form is settled here: "KEY_F()" or a number outside 1 to 60 gives no key,
    // without a try in the other tables.
    const std::optional<int> n =
        Number(name.substr(kFunction.size(), name.size() - kFunction.size() - 1));
    return n ? CursesFunction(*n) : std::string{};
  }
  if (std::string key = Listed(name); !key.empty()) return key;
  return ModifiedPad(name);
}

std::string KeyForSequence(char introducer, std::string_view parameters, char final) {
  if (introducer == '[') return CsiKey(parameters, final);
  // The SS3 form is accepted only bare, so its keys carry modifier 1, none.
  if (introducer != 'O' || !parameters.empty()) return {};
  if (final >= 'P' && final <= 'S') return Function(final - 'P' + 1, 1);
  if (final == 'M') return "\r";  // keypad Enter
  return Pad(PadByFinal(final), 1);
}

}  // namespace horodial::posix
