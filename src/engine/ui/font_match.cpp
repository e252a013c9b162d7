// System font look-ups through fontconfig.
#include "engine/ui/font_match.h"

#include <fontconfig/fontconfig.h>

namespace engine {

// A configuration of our own, destroyed after use: the process-wide one that FcInit keeps is
// never freed, and other code may be using it.
std::vector<std::pair<std::string, int>> MatchFonts(const std::vector<std::string>& patterns) {
  std::vector<std::pair<std::string, int>> found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return found;
  for (const std::string& pattern : patterns) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) continue;
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        found.emplace_back(reinterpret_cast<const char*>(file), index);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return found;
}

}  // namespace engine
