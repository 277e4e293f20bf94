/*
 * Recognises a reply that, spaces aside, is one asterisk closed by a carriage return: " *\r"
 * passes, while "*" without its return and "**\r" do not.
 */
#include "call/on_time_mark.h"

namespace horodial {

bool IsOnTimeMark(std::string_view reply) {
  if (!reply.ends_with('\r')) return false;
  reply.remove_suffix(1);
  const auto first = reply.find_first_not_of(' ');
  return first != std::string_view::npos && reply[first] == '*' &&
         reply.find_first_not_of(' ', first + 1) == std::string_view::npos;
}

}  // namespace horodial
