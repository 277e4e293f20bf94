#pragma once
// Files by name or path through POSIX calls, errno mapped to the
// program's failure numbers.

#include "platform/files.h"

namespace horodial::posix {

class CurrentDirFiles final : public Files {
 public:
  void Rename(const std::string& from, const std::string& to) override;
  // stat, which follows links: nothing is written, so a read-only place
  // is fine.
  void Probe(const std::string& name) override;
  // Each missing folder made as mkdir makes it (the umask decides).
  void MakeFolders(const std::string& folder) override;
  // Only regular files are opened: a pipe or a device would never end.
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name) override;
  // Through a link, its target is replaced (in the target's folder) and the
  // link kept. Temporary files of an earlier save that was cut short, a
  // minute old, are removed first.
  void WriteWhole(const std::string& name, std::string_view bytes) override;
  void Remove(const std::string& name) override;
};

// The failure number for an errno of a file operation.
int FileFailureFor(int error);

}  // namespace horodial::posix
