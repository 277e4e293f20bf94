#include "app/key_viewer.h"

#include "app/program.h"
#include "clock/timing.h"

namespace horodial {

// Writes the bytes of a key as decimal numbers with a blank between them, and prints one such line
// for each key in a loop without an exit.
std::string KeyCodesText(const std::string& key) {
  std::string text;
  for (char c : key) {
    if (!text.empty()) text += ' ';
    // Without the cast a byte above 127 could print as a negative number where char is signed.
    text += std::to_string(static_cast<unsigned char>(c));
  }
  return text;
}

void RunKeyViewer(Program& program) {
  program.console.screen.SetColour(7, 0);
  program.console.screen.SetWindowWhole();
  program.console.screen.Clear();
  program.console.screen.PrintLine("Key codes as received, one key a line. Ctrl-C ends.");
  for (;;) program.console.screen.PrintLine(KeyCodesText(WaitForAnyKey(program)));
}

}  // namespace horodial
