// ConfigMgr: loads configuration classes from the files their CfgAttribute names (XML, JSON or
// a designer data asset), runs their Init, and keeps one instance per class until it is
// reloaded or removed. Files are read through the asset loader's text resources.
//
//   ConfigMgr cfg(&assets, {&CfgType::Of<SoundCfg>()});
//   std::shared_ptr<SoundCfg> sound = cfg.Get<SoundCfg>();
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "services/config/cfg_type.h"

namespace engine {
class Assets;
}

namespace OrvBasic::Common {

class ConfigMgr {
 public:
  static constexpr std::string_view TYPE_XML = ".xml";
  static constexpr std::string_view TYPE_JSON = ".json";
  // A designer data asset: JSON text, read into a fresh instance (so every load is its own copy).
  static constexpr std::string_view TYPE_ASSET = ".asset";

  // Loads every class of `preloads`, holding the files until the last one is read and
  // releasing them together. `a` must outlive the manager (it is the engine's loader).
  explicit ConfigMgr(engine::Assets* a, const std::vector<const CfgType*>& preloads = {});
  ConfigMgr(const ConfigMgr&) = delete;
  ConfigMgr& operator=(const ConfigMgr&) = delete;

  // The cached instance, loaded first when absent or when `reload` is set; null when the
  // class cannot be loaded (logged). A reload replaces the cached instance: holders of the
  // old one keep it alive, unchanged.
  template <class T>
  std::shared_ptr<T> Get(bool reload = false) {
    return std::static_pointer_cast<T>(Get(CfgType::Of<T>(), reload));
  }
  std::shared_ptr<void> Get(const CfgType& t, bool reload = false);

  template <class T>
  void Remove() {
    Remove(CfgType::Of<T>());
  }
  void Remove(const CfgType& t);

  // Loads and caches `t`; a class without a CfgAttribute is logged and not kept, and so is
  // one whose file cannot be read or parsed (the cached instance, if any, stays).
  void LoadCfg(const CfgType& t);
  // A new instance of `t` from the file at `path`, by its extension (see the TYPE_ constants;
  // any other path gives a default-constructed instance), with Init run; null when the file
  // cannot be read or parsed.
  std::shared_ptr<void> LoadRes(std::string_view path, const CfgType& t);
  // Releases every file still held.
  void ClearCacheRes();

  bool Has(const CfgType& t) const { return cfgDic.count(t.id()) != 0; }
  // Files read and not yet released (held only while a preload batch runs).
  size_t heldFiles() const { return resQeuue.size(); }

 private:
  engine::Assets* m_assets;
  std::unordered_map<std::type_index, std::shared_ptr<void>> cfgDic;
  // The text of each file read, held until released: a batch of preloads reads every file
  // before any is let go.
  std::vector<std::shared_ptr<const std::string>> resQeuue;
  bool _openrelease = true;
};

}  // namespace OrvBasic::Common
