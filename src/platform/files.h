#pragma once
// Files by name or path (a bare name is in the current directory). Every
// refusal is raised as a numbered failure.

#include <memory>
#include <string>
#include <string_view>

namespace horodial {

// A file's bytes one at a time; -1 at the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int Next() = 0;
};

// Bytes held in memory as a source.
class StringByteSource final : public ByteSource {
 public:
  explicit StringByteSource(std::string bytes) : bytes_(std::move(bytes)) {}
  int Next() override {
    return position_ < bytes_.size() ? static_cast<unsigned char>(bytes_[position_++]) : -1;
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

class Files {
 public:
  virtual ~Files() = default;
  // A file already called `to` is replaced.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Raises 53 when there is no file of that name (a link to nothing
  // counts as none); a present file raises nothing and is not touched.
  virtual void Probe(const std::string& name) = 0;
  // Makes the folder and those above it that are missing.
  virtual void MakeFolders(const std::string& folder) = 0;
  virtual std::unique_ptr<ByteSource> OpenForReading(const std::string& name) = 0;
  // Replaces the file as a whole or not at all: written to a temporary file,
  // flushed, then renamed over the old one.
  virtual void WriteWhole(const std::string& name, std::string_view bytes) = 0;
  virtual void Remove(const std::string& name) = 0;
};

}  // namespace horodial
