#pragma once
// A save that fails softly: the failure is said on the screen, the bytes
// stay in memory, and the user may try again, save a copy in the state
// folder or go on without saving. Without a terminal the copy is saved at
// once and both events are logged.

#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"

namespace horodial {

struct Console;
class Files;
struct SettingsPlace;

struct SoftSave {
  std::string_view what;  // "Settings", "Captured data": the screen's and the log's word
  std::string file;       // where the bytes belong
  std::string copy;       // the state folder's copy; "" when there is none
  int firstRow = 10;      // of the six rows of the question, should the save fail
};

// The path written, or "" when the user chose to go on without saving. The
// question's rows are cleared again once it is answered. Without a
// terminal a copy that fails as well goes to the error trap.
std::string SaveSoftly(Console& console, const SettingsPlace& place, const SoftSave& save,
                       std::string_view bytes);

// Writes the file whole, its folder made when missing; the failure's
// number, or nothing when it was written.
std::optional<FailureNumber> TryWriting(Files& files, const std::string& path,
                                        std::string_view bytes);

}  // namespace horodial
