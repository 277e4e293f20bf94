#pragma once
// Where the settings file is read and written, and the files kept beside
// it. The file named on the command line wins; else HD340.DAT in the
// current directory when it is there; else the user's config folder, then
// the system's. A file found nowhere is created in the first of those two
// folders that can be written.

#include <string>
#include <vector>

namespace horodial {

// What the lookup starts from; main fills it from the command line and
// the environment.
struct SettingsLookup {
  std::string chosenFile;  // -f, "" when not given
  std::string configHome;  // $XDG_CONFIG_HOME, or $HOME/.config; "" when neither
  std::string systemDir;   // /etc/horodial unless pointed elsewhere
  std::string home;        // $HOME, for showing paths as ~/...
  std::string stateHome;   // $XDG_STATE_HOME, or $HOME/.local/state; "" when neither
};

// The file system as the lookup asks it.
struct SettingsProbe {
  bool (*fileExists)(const std::string& path);
  // Whether a file could be created in the folder, making it if need be.
  bool (*folderWritable)(const std::string& folder);
};

struct SettingsPlace {
  std::string file = "HD340.DAT";                  // read, and written by the editor
  std::vector<std::string> lookedAt{"HD340.DAT"};  // in the order looked at
  std::string home;
  // Where a save that cannot be made in its place may go instead; "" for
  // nowhere.
  std::string stateFolder;
};

SettingsPlace FindSettingsPlace(const SettingsLookup& lookup, const SettingsProbe& probe);

// The folder part of a path, "" for a bare name.
std::string FolderOf(const std::string& path);

// The name after the last slash.
std::string FileNameOf(const std::string& path);

// A file of the given name in the settings file's folder.
std::string BesideSettings(const SettingsPlace& place, const std::string& name);

// A file of the given name in the state folder; "" when there is none.
std::string InStateFolder(const SettingsPlace& place, const std::string& name);

// The path as the user reads it: the home folder as ~, and cut in the
// middle with "..." when longer than width.
std::string ShownPath(const SettingsPlace& place, const std::string& path, std::size_t width);

}  // namespace horodial
