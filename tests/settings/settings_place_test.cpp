// Finding the settings file: the order of the places, where a new file
// goes, and the paths as the screens show them.

#include "settings/settings_place.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace horodial {
namespace {

// What the fake file system holds, for the probe's plain functions.
std::set<std::string> existing;
// Both sets are shared by all tests here and keep their contents between them. A test has to set
// both before it calls FindSettingsPlace.
std::set<std::string> writable;

// The lambdas capture nothing and look at the two sets when they are called, so no real disk is
// touched. Paths must match in full: listing a folder as writable says nothing about its parent or
// the files in it.
const SettingsProbe kProbe{[](const std::string& path) { return existing.contains(path); },
                           [](const std::string& folder) { return writable.contains(folder); }};

// Tests copy this and change single fields. The system folder is given complete, while the config
// and state homes are bases to which the lookup adds "horodial".
const SettingsLookup kLookup{"", "/home/ann/.config", "/etc/horodial", "/home/ann",
                             "/home/ann/.local/state"};
// A bare name with no folder, so it stands for the current folder.
const std::string kHere = "HD340.DAT";
const std::string kUsers = "/home/ann/.config/horodial/HD340.DAT";
const std::string kSystems = "/etc/horodial/HD340.DAT";

// The two sets describe the disk before the lookup; the file and the list of places are what the
// lookup must return.
struct PlaceCase {
  const char* name;
  std::set<std::string> existing;
  std::set<std::string> writable;
  std::string chosen;      // -f
  std::string configHome;  // "" for none
  std::string file;        // read and written
  std::vector<std::string> lookedAt;
};

class SettingsPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlaceTest, FindsTheFileOrWhereANewOneGoes) {
  const PlaceCase& c = GetParam();
  // Assigning whole sets also removes what the previous case left behind.
  existing = c.existing;
  writable = c.writable;
  SettingsLookup lookup = kLookup;
  lookup.chosenFile = c.chosen;
  // Set for each case, even when empty, because the copied lookup already carries a config home.
  lookup.configHome = c.configHome;
  const SettingsPlace place = FindSettingsPlace(lookup, kProbe);
  EXPECT_EQ(place.file, c.file);
  EXPECT_EQ(place.lookedAt, c.lookedAt);
}

// The list is the same whether or not a file is found: HereFirst finds the first one and still
// reports all three places.
const std::vector<std::string> kAllThree{kHere, kUsers, kSystems};

// An existing file is taken in the order here, user, system. A new file follows a different order:
// the user's folder if it can be written, then the system's, and here only as the last resort. A
// chosen file replaces the whole search, so it wins although it is absent and another file exists.
INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPlaceTest,
    ::testing::Values(
        PlaceCase{
            "HereFirst", {kHere, kUsers, kSystems}, {}, "", "/home/ann/.config", kHere, kAllThree},
        PlaceCase{"UsersBeforeSystems",
                  {kUsers, kSystems},
                  {},
                  "",
                  "/home/ann/.config",
                  kUsers,
                  kAllThree},
        PlaceCase{"SystemsLast", {kSystems}, {}, "", "/home/ann/.config", kSystems, kAllThree},
        PlaceCase{"NewFileInTheUsersFolder",
                  {},
                  {"/home/ann/.config/horodial", "/etc/horodial"},
                  "",
                  "/home/ann/.config",
                  kUsers,
                  kAllThree},
        PlaceCase{"NewFileInTheSystemsFolderWhenTheUsersCannotBeWritten",
                  {},
                  {"/etc/horodial"},
                  "",
                  "/home/ann/.config",
                  kSystems,
                  kAllThree},
        PlaceCase{"NewFileHereWhenNoFolderCanBeWritten",
                  {},
                  {},
                  "",
                  "/home/ann/.config",
                  kHere,
                  kAllThree},
        PlaceCase{"NoConfigFolderWithoutAHome",
                  {},
                  {"/etc/horodial"},
                  "",
                  "",
                  kSystems,
                  {kHere, kSystems}},
        PlaceCase{"ChosenFileEvenWhenAbsent",
                  {kHere},
                  {},
                  "/srv/x.dat",
                  "/home/ann/.config",
                  "/srv/x.dat",
                  {"/srv/x.dat"}}),
    testing::CaseName{});

TEST(SettingsPlace, FilesBesideTheSettingsFile) {
  SettingsPlace place;
  EXPECT_EQ(BesideSettings(place, "usnocap1.txt"), "usnocap1.txt");
  place.file = "/etc/horodial/HD340.DAT";
  EXPECT_EQ(BesideSettings(place, "HD340.BAK"), "/etc/horodial/HD340.BAK");
  // The slash of the root folder must survive, or the result would be a name in the current
  // folder.
  place.file = "/HD340.DAT";
  EXPECT_EQ(BesideSettings(place, "usnocap1.txt"), "/usnocap1.txt");
  place.file = "sub/mine.dat";
  EXPECT_EQ(BesideSettings(place, "usnocap1.txt"), "sub/usnocap1.txt");
}

// Copies of saves that fail go to the program's folder in the state home,
// whichever settings file is used; without a state home there is none.
TEST(SettingsPlace, CopiesGoToTheStateFolder) {
  // Nothing exists and nothing can be written, yet the state folder is still expected: it comes
  // from the lookup's state home alone.
  existing = {};
  writable = {};
  SettingsLookup lookup = kLookup;
  lookup.chosenFile = "/srv/x.dat";
  SettingsPlace place = FindSettingsPlace(lookup, kProbe);
  EXPECT_EQ(InStateFolder(place, FileNameOf(place.file)), "/home/ann/.local/state/horodial/x.dat");
  lookup.stateHome = "";
  // The place has to be found again, since it holds the folder worked out from the earlier lookup.
  place = FindSettingsPlace(lookup, kProbe);
  EXPECT_EQ(InStateFolder(place, "usnocap1.txt"), "");
}

// The home folder becomes a tilde only when a slash follows it, so /home/anna and /home/ann itself
// stay as they are. At width 20 the three dots leave 17 characters, shared as 8 from the front,
// "/srv/hor", and 9 from the end, "HD340.DAT".
TEST(SettingsPlace, ShownPathsUseTildeAndLoseTheirMiddleWhenLong) {
  SettingsPlace place;
  place.home = "/home/ann";
  const struct {
    std::string path;
    std::size_t width;
    std::string shown;
  } cases[] = {
      {"/home/ann/.config/horodial/HD340.DAT", 40, "~/.config/horodial/HD340.DAT"},
      {"/home/anna/HD340.DAT", 40, "/home/anna/HD340.DAT"},  // another home
      {"/home/ann", 40, "/home/ann"},
      {"HD340.DAT", 40, "HD340.DAT"},
      {"/srv/horodial/station/one/HD340.DAT", 20, "/srv/hor...HD340.DAT"},
  };
  for (const auto& c : cases) {
    const std::string shown = ShownPath(place, c.path, c.width);
    EXPECT_EQ(shown, c.shown) << c.path;
    EXPECT_LE(shown.size(), c.width) << c.path;
  }
}

}  // namespace
}  // namespace horodial
