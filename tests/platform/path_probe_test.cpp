/*
 * Checks whether a path exists and whether a folder could be written to, using real files, links
 * and permissions. Each test builds its entries in a fresh temporary folder, which TearDown
 * removes.
 */
#include "platform/posix/path_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace horodial::posix {
namespace {

namespace fs = std::filesystem;

class PathProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "horodial-probe-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path only
    // after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // Write permission comes back first, or entries inside locked could not be removed. Where a test
  // made no such folder, the chmod just fails.
  void TearDown() override {
    ::chmod((dir_ / "locked").c_str(), 0755);
    fs::remove_all(dir_);
  }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(PathProbeTest, ExistsFollowsLinks) {
  std::ofstream(At("file")) << "x";
  fs::create_symlink(At("file"), At("good-link"));
  fs::create_symlink(At("nowhere"), At("dangling"));
  EXPECT_TRUE(PathExists(At("file")));
  EXPECT_TRUE(PathExists(At("good-link")));
  EXPECT_FALSE(PathExists(At("dangling")));
  EXPECT_FALSE(PathExists(At("nowhere")));
}

// A missing folder counts as writable when the nearest one above it that
// exists is a folder this user may write to.
TEST_F(PathProbeTest, FolderWritableLooksAtTheNearestFolderThatExists) {
  std::ofstream(At("file")) << "x";
  fs::create_directory(At("locked"));
  ASSERT_EQ(::chmod(At("locked").c_str(), 0555), 0);
  EXPECT_TRUE(FolderWritable(dir_.string()));
  EXPECT_TRUE(FolderWritable(At("new/deeper/still")));
  EXPECT_FALSE(FolderWritable(At("file")));
  // The nearest existing entry is a file, which can't hold a folder.
  EXPECT_FALSE(FolderWritable(At("file/below")));
  if (::geteuid() != 0) {  // root may write anywhere
    EXPECT_FALSE(FolderWritable(At("locked")));
    EXPECT_FALSE(FolderWritable(At("locked/new")));
  }
}

}  // namespace
}  // namespace horodial::posix
