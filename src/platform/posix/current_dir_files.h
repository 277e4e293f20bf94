#pragma once
// Files in the current directory through POSIX calls, errno mapped to the
// program's failure numbers.

#include "platform/files.h"

namespace horodial::posix {

class CurrentDirFiles final : public Files {
 public:
  void Rename(const std::string& from, const std::string& to) override;
  // Only regular files are opened: a pipe or a device would never end.
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name) override;
  void WriteWhole(const std::string& name, std::string_view bytes) override;
  void Remove(const std::string& name) override;
};

// The failure number for an errno of a file operation.
int FileFailureFor(int error);

}  // namespace horodial::posix
