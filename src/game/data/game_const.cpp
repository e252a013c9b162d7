// GameConst: the ad-rule URL list and its one-time formatting.
#include "game/data/game_const.h"

#include "engine/platform/log.h"

namespace {

struct UrlList {
  std::vector<std::string> urls;  // templates until formatted
  bool formatted = false;
};

UrlList& List() {
  static UrlList list;
  return list;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

const std::vector<std::string>& GameConst::ADCfgUrl() {
  UrlList& list = List();
  if (!list.formatted) {
    for (std::string& url : list.urls) {
      ReplaceAll(url, "{0}", std::to_string(GameKind));
      ReplaceAll(url, "{1}", std::to_string(static_cast<int32_t>(Platfrom)));
      ReplaceAll(url, "{2}", "Android");
    }
    list.formatted = true;
  }
  return list.urls;
}

void GameConst::SetADCfgServer(const std::string& host, int32_t port) {
  UrlList& list = List();
  list.urls.clear();
  list.formatted = false;
  // A host with a scheme, a path or spaces would make a URL nobody meant; refuse it.
  if (host.empty() || host.find_first_of("/ :?#@") != std::string::npos || port <= 0 || port > 65535) {
    engine::Log::Warning("GameConst: ad-rule server \"" + host + ":" + std::to_string(port) +
                         "\" is not a host name and port; no ad-rule URL is set");
    return;
  }
  list.urls.push_back("http://" + host + ":" + std::to_string(port) + kADCfgPath);
}

void GameConst::ResetADCfgServer() {
  List().urls.clear();
  List().formatted = false;
}
