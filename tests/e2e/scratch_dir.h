#pragma once
// A fresh directory for one run of the program, removed with everything in
// it at the end, so the files a run finds and leaves are the test's own.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horodial::e2e {

// A run in a directory looks for its settings there, then in the folders
// below it that stand for the user's config folder ("config", as
// XDG_CONFIG_HOME) and the system's ("etc", as /etc/horodial), never in the
// machine's own; copies of saves that fail go below "state" (as
// XDG_STATE_HOME). The entries, NAME=value, for a run in the directory.
inline constexpr char kConfigHomeFolder[] = "config";
inline constexpr char kSystemFolder[] = "etc";
inline constexpr char kStateHomeFolder[] = "state";
std::vector<std::string> SettingsFolderEnvironment(const std::string& directory);
// The entries before the given ones, which win.
std::vector<std::string> WithSettingsFolders(const std::string& directory,
                                             const std::vector<std::string>& entries);

// The whole file's bytes; "" when it cannot be read.
std::string FileText(const std::string& path);

class ScratchDir {
 public:
  // Each file as a name and its bytes.
  using Files = std::vector<std::pair<std::string, std::string>>;

  explicit ScratchDir(const Files& files = {});
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  // name may hold folders below the directory; they are made.
  void WriteFile(std::string_view name, std::string_view bytes) const;

 private:
  std::string path_;
};

}  // namespace horodial::e2e
