// Where the fonts for a set of fontconfig-style patterns ("sans-serif", "sans-serif:lang=zh-cn")
// are: a file and face index per pattern that matched, in the patterns' order. Desktop builds
// ask fontconfig; the browser build answers from the fonts packed with the page.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

std::vector<std::pair<std::string, int>> MatchFonts(const std::vector<std::string>& patterns);

}  // namespace engine
