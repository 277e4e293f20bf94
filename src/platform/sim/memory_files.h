#pragma once
// Files kept in memory for the simulated machine, with failures on demand.

#include <map>
#include <optional>
#include <string>

#include "base/failure.h"
#include "platform/files.h"

namespace horodial::sim {

class MemoryFiles final : public Files {
 public:
  void Rename(const std::string& from, const std::string& to) override;
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name) override;
  void WriteWhole(const std::string& name, std::string_view bytes) override;
  void Remove(const std::string& name) override;

  std::optional<std::string> Contents(const std::string& name) const;
  void Put(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
  // The next write fails with this number and leaves the files as they were.
  void FailNextWriteWith(FailureNumber number) { writeFailure_ = number; }

 private:
  std::map<std::string, std::string> files_;
  std::optional<FailureNumber> writeFailure_;
};

}  // namespace horodial::sim
