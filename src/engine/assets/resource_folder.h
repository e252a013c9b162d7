// ResourceFolder: reads text resources and configuration assets by name from one folder
// (data/resources). Names are confined to that folder, whatever the input.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class ResourceFolder {
 public:
  explicit ResourceFolder(std::string dir) : dir_(std::move(dir)) {}

  const std::string& dir() const { return dir_; }

  // The text of `name`, tried as is, then with .txt, .json and .xml; nothing (one warning per
  // name) when missing, unreadable, absolute or reaching outside the folder with "..".
  std::optional<std::string> LoadText(const std::string& name);
  // The resource names directly inside `folder` (empty: the folder itself), sorted, without
  // the .txt/.json/.xml extension; other files keep their full name.
  std::vector<std::string> List(const std::string& folder);

  // A name that stays inside the folder: relative, no ".." part, no NUL.
  static bool IsSafeName(const std::string& name);

 private:
  void WarnOnce(const std::string& name, const std::string& message);

  std::string dir_;
  std::unordered_set<std::string> warned_;
};

}  // namespace engine
