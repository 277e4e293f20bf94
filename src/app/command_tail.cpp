/*
 * Removes the leading blanks and raises the letters, then looks for A and R separately, so their
 * order does not matter: "  /ra" becomes "/RA", which sets autoMode and allows the redials.
 */
#include "app/command_tail.h"

#include "base/ascii_text.h"
#include "base/redial_counter.h"

namespace horodial {

std::string NormaliseCommandTail(std::string_view tail) {
  const auto first = tail.find_first_not_of(' ');
  return AsciiUpper(first == std::string_view::npos ? std::string_view{} : tail.substr(first));
}

void ApplyCommandTail(ProgramState& state, std::string_view tail) {
  const std::string text = NormaliseCommandTail(tail);
  if (text.find('A') != std::string::npos) state.autoMode = kTrue;
  if (text.find('R') != std::string::npos) AllowRedials(state);
}

}  // namespace horodial
