/*
 * Picks the path of the settings file and derives the paths of files kept with it.
 * FindSettingsPlace comes first: it asks the disk through SettingsProbe and fills a SettingsPlace,
 * from which BesideSettings, InStateFolder and ShownPath then work by string handling alone. An
 * empty string stands for a folder that is not there.
 */
#include "settings/settings_place.h"

#include "settings/settings_file_format.h"

namespace horodial {

namespace {

constexpr const char* kFolderName = "/horodial";

std::string InFolder(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, a file in the current directory; joining with a slash
  // would put it in the root.
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

SettingsPlace FindSettingsPlace(const SettingsLookup& lookup, const SettingsProbe& probe) {
  SettingsPlace place;
  place.home = lookup.home;
  // Set before the early return below, so a file chosen by name has a state folder for its copies
  // too.
  if (!lookup.stateHome.empty()) place.stateFolder = lookup.stateHome + kFolderName;
  if (!lookup.chosenFile.empty()) {
    place.file = lookup.chosenFile;
    place.lookedAt = {lookup.chosenFile};
    return place;
  }
  std::vector<std::string> folders;
  if (!lookup.configHome.empty()) folders.push_back(lookup.configHome + kFolderName);
  if (!lookup.systemDir.empty()) folders.push_back(lookup.systemDir);
  place.lookedAt = {kSettingsFileName};
  for (const std::string& folder : folders) {
    place.lookedAt.push_back(InFolder(folder, kSettingsFileName));
  }
  for (const std::string& path : place.lookedAt) {
    if (probe.fileExists(path)) {
      place.file = path;
      return place;
    }
  }
  // A new file: where the user keeps settings, else the current directory.
  place.file = kSettingsFileName;
  // folderWritable may create the folder it is asked about, so the loop stops at the first yes.
  for (const std::string& folder : folders) {
    if (probe.folderWritable(folder)) {
      place.file = InFolder(folder, kSettingsFileName);
      break;
    }
  }
  return place;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name.
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string BesideSettings(const SettingsPlace& place, const std::string& name) {
  return InFolder(FolderOf(place.file), name);
}

std::string InStateFolder(const SettingsPlace& place, const std::string& name) {
  // InFolder would turn an empty folder into a file in the current directory, so that case is
  // answered here.
  return place.stateFolder.empty() ? "" : InFolder(place.stateFolder, name);
}

std::string ShownPath(const SettingsPlace& place, const std::string& path, std::size_t width) {
  std::string shown = path;
  const std::string& home = place.home;
  // The slash test keeps a home of /home/u from matching /home/u2/x.
  if (home.size() > 1 && shown.starts_with(home) && shown.size() > home.size() &&
      shown[home.size()] == '/') {
    shown = "~" + shown.substr(home.size());
  }
  if (shown.size() <= width || width < 5) return shown;
  // At width 10, keep is 7: 3 characters stay before the dots and 4 after, so /srv/data/HD340.DAT
  // shows as /sr....DAT.
  const std::size_t keep = width - 3;
  const std::size_t front = keep / 2;
  return shown.substr(0, front) + "..." + shown.substr(shown.size() - (keep - front));
}

}  // namespace horodial
