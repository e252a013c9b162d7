// ResourceFolder: name checks, the extension fallbacks and the sorted listing.
#include "engine/assets/resource_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/platform/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Turns resource names into files under dir_ and files back into names. LoadText and List put a
// non-empty name through IsSafeName before touching the disk; LoadText then appends these
// extensions to find a file, and List strips the same ones, so a listed name can be loaded again.
// Failures return an empty result and log through WarnOnce, whose keys start with the kind of
// failure, so one name can still warn about a different problem later.
constexpr const char* kExtensions[] = {".txt", ".json", ".xml"};

bool IsResourceExtension(const std::string& ext) {
  for (const char* e : kExtensions)
    if (ext == e) return true;
  return false;
}
}  // namespace

bool ResourceFolder::IsSafeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  // Both separators count, so a name written for another platform cannot slip a ".." through.
  if (name.front() == '/' || name.front() == '\\') return false;
  // On POSIX systems fs::path takes "C:" as an ordinary name, so has_root_path would not catch it.
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  if (fs::path(name).has_root_path()) return false;
  size_t start = 0;
  // Each part between separators is compared whole: "maps/../x" fails on its second part, while
  // "a..b" passes. A trailing separator gives an empty last part at start == size, which compare
  // still accepts.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ResourceFolder::LoadText(const std::string& name) {
  if (!IsSafeName(name)) {
    WarnOnce("reject:" + name, "text resource name \"" + name + "\" rejected: names stay inside " + dir_);
    return std::nullopt;
  }
  const fs::path base = fs::path(dir_) / name;
  std::string candidates[] = {"", kExtensions[0], kExtensions[1], kExtensions[2]};
  for (const std::string& ext : candidates) {
    fs::path file = base;
    // Appended, not replaced: "map.v2" becomes "map.v2.txt".
    file += ext;
    std::error_code ec;
    // A folder or a failed check moves on to the next extension, so a folder "levels" does not
    // hide "levels.txt".
    if (!fs::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable match ends the search without trying the next extension. An empty file counts
    // as found and gives an empty string.
    if (in.bad() || !in.is_open()) {
      WarnOnce("unreadable:" + name, "text resource \"" + name + "\" could not be read from " + file.string());
      return std::nullopt;
    }
    return text;
  }
  WarnOnce("missing:" + name, "text resource \"" + name + "\" not found in " + dir_);
  return std::nullopt;
}

std::vector<std::string> ResourceFolder::List(const std::string& folder) {
  if (!folder.empty() && !IsSafeName(folder)) {
    WarnOnce("reject:" + folder, "resource folder \"" + folder + "\" rejected: names stay inside " + dir_);
    return {};
  }
  std::error_code ec;
  fs::directory_iterator it(fs::path(dir_) / folder, ec);
  if (ec) {
    WarnOnce("missing folder:" + folder, "resource folder \"" + folder + "\" not found in " + dir_);
    return {};
  }
  // A set: sorted by bytes, and "a.txt" beside "a.json" is one name.
  std::set<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // An error midway keeps the names found so far.
    if (ec) break;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string file = it->path().filename().string();
    if (file.empty() || file.front() == '.') continue;  // editor and system leftovers
    std::string ext = it->path().extension().string();
    // Only the last extension goes, so "map.v2.txt" gives "map.v2". The match is case-sensitive:
    // "a.TXT" stays whole.
    names.insert(IsResourceExtension(ext) ? it->path().stem().string() : file);
  }
  return {names.begin(), names.end()};
}

void ResourceFolder::WarnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) Log::Warning(message);
}

}  // namespace engine
