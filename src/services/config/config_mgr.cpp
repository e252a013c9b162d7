// ConfigMgr: the load by extension, the instance cache and the file release.
#include "services/config/config_mgr.h"

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "services/config/cfg_json.h"
#include "services/config/xml_tool.h"

namespace OrvBasic::Common {

namespace {

// The size test comes first because the unsigned subtraction would wrap for a path shorter than
// the ending. The match is case-sensitive, so "a.XML" does not count as ".xml".
bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

ConfigMgr::ConfigMgr(engine::Assets* a, const std::vector<const CfgType*>& preloads) : m_assets(a) {
  // While the flag is down, LoadRes leaves each text it reads in resQeuue. A class that fails to
  // load does not stop the batch. Raising the flag afterwards makes each later load release its
  // own text.
  _openrelease = false;
  for (const CfgType* t : preloads)
    if (t) LoadCfg(*t);
  ClearCacheRes();
  _openrelease = true;
}

std::shared_ptr<void> ConfigMgr::Get(const CfgType& t, bool reload) {
  if (reload || !Has(t)) LoadCfg(t);
  auto it = cfgDic.find(t.id());
  // After a failed reload the lookup still finds the earlier instance, so null means that nothing
  // was ever cached or that it was removed.
  return it == cfgDic.end() ? nullptr : it->second;
}

void ConfigMgr::Remove(const CfgType& t) { cfgDic.erase(t.id()); }

void ConfigMgr::LoadCfg(const CfgType& t) {
  if (!t.path()) {
    engine::Log::Error(t.name() + " no CfgAttribute");
    return;
  }
  if (std::shared_ptr<void> instance = LoadRes(*t.path(), t)) cfgDic[t.id()] = std::move(instance);
}

std::shared_ptr<void> ConfigMgr::LoadRes(std::string_view path, const CfgType& t) {
  const bool xml = EndsWith(path, TYPE_XML);
  const bool json = EndsWith(path, TYPE_JSON) || EndsWith(path, TYPE_ASSET);
  std::shared_ptr<void> instance = t.Create();
  if (xml || json) {
    const std::string what = t.name() + " (" + std::string(path) + ")";
    std::optional<std::string> text = m_assets ? m_assets->LoadText(std::string(path)) : std::nullopt;
    if (!text) {
      engine::Log::Error(what + ": the file cannot be read");
      return nullptr;
    }
    auto held = std::make_shared<const std::string>(std::move(*text));
    // The queue shares the text, while the local handle keeps it alive during parsing even if the
    // queue is cleared meanwhile.
    resQeuue.push_back(held);
    const auto visit = [&t, &instance](CfgFields& f) { t.Visit(instance.get(), f); };
    const bool read = xml ? XmlTool::Load(*held, what, visit) : ReadCfgJson(*held, what, visit);
    if (!read) {
      if (_openrelease) ClearCacheRes();
      return nullptr;
    }
  }
  // Init runs only after a successful read, or directly on the defaults when the extension is none
  // of the three.
  t.Init(instance.get());
  if (_openrelease) ClearCacheRes();
  return instance;
}

void ConfigMgr::ClearCacheRes() { resQeuue.clear(); }

}  // namespace OrvBasic::Common
