#pragma once

#include <string>

namespace horodial {

struct Program;

// The codes of a key as text: "27", "0 59".
std::string KeyCodesText(const std::string& key);
// Shows each key's codes on its own line until the run is ended from
// outside (Ctrl-C or a signal). For checking what a terminal sends.
void RunKeyViewer(Program& program);

}  // namespace horodial
