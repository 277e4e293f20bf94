#pragma once
// DOS keys for the special keys of a terminal: by the names curses gives
// them, and by the escape sequences of the common terminals for when the
// terminal description does not list a key.

#include <string>
#include <string_view>

namespace horodial::posix {

// "KEY_F(1)", "KEY_UP", "kRIT5", ...; "" for a key with no DOS form.
std::string KeyForName(std::string_view name);

// A control sequence: introducer '[' (CSI) or 'O' (SS3), its parameter
// bytes and its final byte. "" when it is not a key this knows.
std::string KeyForSequence(char introducer, std::string_view parameters, char final);

}  // namespace horodial::posix
