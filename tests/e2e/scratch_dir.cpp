/*
 * Makes a uniquely named directory under the system's temporary folder, fills it through WriteFile
 * and deletes it on destruction. The free functions build environment entries pointing a run's
 * settings folders into such a directory, and read files back.
 */
#include "scratch_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace horodial::e2e {

std::vector<std::string> SettingsFolderEnvironment(const std::string& directory) {
  // No directory gives no entries; "/tmp/a" gives XDG_CONFIG_HOME=/tmp/a/config and so on.
  if (directory.empty()) return {};
  return {std::string("XDG_CONFIG_HOME=") + directory + "/" + kConfigHomeFolder,
          std::string("HORODIAL_SYSTEM_DIR=") + directory + "/" + kSystemFolder,
          std::string("XDG_STATE_HOME=") + directory + "/" + kStateHomeFolder};
}

std::vector<std::string> WithSettingsFolders(const std::string& directory,
                                             const std::vector<std::string>& entries) {
  std::vector<std::string> all = SettingsFolderEnvironment(directory);
  all.insert(all.end(), entries.begin(), entries.end());
  return all;
}

std::string FileText(const std::string& path) {
  // A failed open makes the first iterator equal the end one, hence the empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScratchDir::ScratchDir(const Files& files) {
  std::string pattern = (std::filesystem::temp_directory_path() / "horodial-e2e-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  }
  path_ = buffer.data();
  for (const auto& [name, bytes] : files) WriteFile(name, bytes);
}

ScratchDir::~ScratchDir() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::WriteFile(std::string_view name, std::string_view bytes) const {
  // name must be relative: joining an absolute one would discard path_.
  const std::filesystem::path path = std::filesystem::path(path_) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + std::string(name) + " in " + path_);
}

}  // namespace horodial::e2e
