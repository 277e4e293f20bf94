#pragma once
// A fresh directory for one run of the program, removed with everything in
// it at the end, so the files a run finds and leaves are the test's own.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horodial::e2e {

class ScratchDir {
 public:
  // Each file as a name and its bytes.
  using Files = std::vector<std::pair<std::string, std::string>>;

  explicit ScratchDir(const Files& files = {});
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  void WriteFile(std::string_view name, std::string_view bytes) const;

 private:
  std::string path_;
};

}  // namespace horodial::e2e
