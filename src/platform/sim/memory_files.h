#pragma once
// Files kept in memory for the simulated machine, with failures on demand.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/files.h"

namespace horodial::sim {

class MemoryFiles final : public Files {
 public:
  void Rename(const std::string& from, const std::string& to) override;
  void Probe(const std::string& name) override;
  void MakeFolders(const std::string& folder) override { folders_.push_back(folder); }
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name) override;
  void WriteWhole(const std::string& name, std::string_view bytes) override;
  void Remove(const std::string& name) override;

  std::optional<std::string> Contents(const std::string& name) const;
  void Put(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
  // The next writes fail with this number and leave the files as they were.
  void FailNextWriteWith(FailureNumber number, int times = 1) {
    writeFailure_ = number;
    failuresLeft_ = times;
  }
  // Every write of this file fails so (a full disk, a folder not ours).
  void FailWritesTo(const std::string& name, FailureNumber number) { failing_[name] = number; }
  // The folders asked for, in order.
  const std::vector<std::string>& FoldersMade() const { return folders_; }

 private:
  std::map<std::string, std::string> files_;
  std::optional<FailureNumber> writeFailure_;
  int failuresLeft_ = 0;
  std::map<std::string, FailureNumber> failing_;
  std::vector<std::string> folders_;
};

}  // namespace horodial::sim
