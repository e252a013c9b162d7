// Font look-ups in the browser build: the page packs one Latin face and one CJK face at /fonts,
// and patterns are answered from those (a "lang=zh"/"ja"/"ko" pattern gets the CJK face).
#include <filesystem>

#include "engine/ui/font_match.h"

namespace engine {

std::vector<std::pair<std::string, int>> MatchFonts(const std::vector<std::string>& patterns) {
  std::vector<std::pair<std::string, int>> found;
  for (const std::string& pattern : patterns) {
    const bool cjk = pattern.find("lang=zh") != std::string::npos || pattern.find("lang=ja") != std::string::npos ||
                     pattern.find("lang=ko") != std::string::npos;
    const std::string path = cjk ? "/fonts/wqy-microhei.ttc" : "/fonts/DejaVuSans.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) found.emplace_back(path, 0);
  }
  return found;
}

}  // namespace engine
