/*
 * Holds each file as a string in a map keyed by its exact name, and raises a failure where a file
 * is missing or a failure was requested. Only WriteWhole consults the requested failures; Put,
 * Rename and Remove pass them by.
 */
#include "platform/sim/memory_files.h"

namespace horodial::sim {

void MemoryFiles::Rename(const std::string& from, const std::string& to) {
  auto found = files_.find(from);
  if (found == files_.end()) RaiseFailure(failure::kFileNotFound);
  // The lookup comes first, so renaming a missing file to itself still fails.
  if (from == to) return;
  std::string bytes = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(bytes);
}

void MemoryFiles::Probe(const std::string& name) {
  if (!files_.contains(name)) RaiseFailure(failure::kFileNotFound);
}

std::unique_ptr<ByteSource> MemoryFiles::OpenForReading(const std::string& name) {
  auto found = files_.find(name);
  if (found == files_.end()) RaiseFailure(failure::kFileNotFound);
  return std::make_unique<StringByteSource>(found->second);
}

void MemoryFiles::WriteWhole(const std::string& name, std::string_view bytes) {
  if (writeFailure_) {
    const FailureNumber number = *writeFailure_;
    // With times = 2, two writes raise and the second clears the request; a count of zero still
    // fails one write.
    if (--failuresLeft_ <= 0) writeFailure_.reset();
    RaiseFailure(number);
  }
  if (const auto failing = failing_.find(name); failing != failing_.end()) {
    RaiseFailure(failing->second);
  }
  files_[name] = std::string(bytes);
}

void MemoryFiles::Remove(const std::string& name) {
  if (files_.erase(name) == 0) RaiseFailure(failure::kFileNotFound);
}

std::optional<std::string> MemoryFiles::Contents(const std::string& name) const {
  auto found = files_.find(name);
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

}  // namespace horodial::sim
