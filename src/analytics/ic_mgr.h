// ICMgr: the one entry point for analytics. Game code reports an event once with a mask of the
// back-ends that should receive it; the manager forwards it to every back-end whose bit is in
// the mask, or to all of them for a mask of All (0), in the order the back-ends were added.
// The back-ends come from the configuration assets of the resource folder
// "InformationCollection", each naming its class, so adding a service is a data change.
//
//   auto ic = InformationCollection::ICMgr::CreateFromResources();
//   ic->SendEvent("GameTime", "56", IcSdkEnum::AppsFlyer | IcSdkEnum::FacebookAnalytics);
//
// The manager follows the application: pause and resume reach every back-end's OnAppPause and
// quit runs Close, whatever any mask says. Its owner calls Update once per frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/ic_config_base.h"
#include "analytics/ic_mgr_base.h"
#include "analytics/ic_sdk_enum.h"
#include "framework/pool/engine_epoch.h"

namespace engine {
class ResourceFolder;
}

namespace InformationCollection {

class ICBackEndRegistry;

class ICMgr {
 public:
  // Which operation a FunctionStruct carries to the back-ends.
  enum class FunctionStructEnum : int32_t {
    SendEvent_KEY = 0,
    SendEvent_KEY_VALUE = 1,
    SendEvent_DICT = 2,
    BuyEvent = 3,
  };

  // The arguments of one forwarded call; only the fields of its operation are filled.
  struct FunctionStruct {
    IcSdkEnum icSdkEnum = IcSdkEnum::All;
    std::string key;
    std::string value;
    std::string eventName;
    std::map<std::string, std::string> dict;
    std::string commodityName;
    float price = 0.0f;
    CurrencyEnum currencyEnum = CurrencyEnum::USD;
  };

  // The resource folder of the back-ends' configuration assets.
  static constexpr const char* kConfigFolder = "InformationCollection";

  // The game's manager: Init over the running engine's resources with the game's back-ends
  // (ICBackEndRegistry::GameBackEnds). Without an engine, a manager with no back-ends.
  static std::unique_ptr<ICMgr> CreateFromResources();

  // Listens to the running engine's pause, resume and quit (none when no engine runs).
  ICMgr();
  ~ICMgr();
  ICMgr(const ICMgr&) = delete;
  ICMgr& operator=(const ICMgr&) = delete;

  // The live back-ends, in the order they were added (the fan-out order).
  std::vector<std::unique_ptr<ICMgrBase>> ICBases;

  // Replaces the back-ends with the ones named by the configuration assets in the kConfigFolder
  // sub-folder of `folder`. The assets are read in sorted name order, which is the fan-out order; each enabled
  // one ("isEnabled": true) gets the back-end of its "IcMgrPath" from `registry`, initialised
  // with it. An asset that is not a JSON object, names no class or an unregistered one, or has
  // a field of the wrong type is logged and skipped; the others are still created.
  void Init(engine::ResourceFolder& folder, const ICBackEndRegistry& registry);

  // Appends a back-end the caller has created and initialised; null is ignored. Answers the
  // back-end, which lives as long as the manager.
  ICMgrBase* AddBackEnd(std::unique_ptr<ICMgrBase> backEnd);

  void SendEvent(const std::string& key, IcSdkEnum icSdkEnum);
  void SendEvent(const std::string& key, const std::string& value, IcSdkEnum icSdkEnum);
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dict, IcSdkEnum icSdkEnum);
  void BuyEvent(const std::string& commodityName, float price, IcSdkEnum icSdkEnum, CurrencyEnum currencyEnum);
  // Closes every back-end; they still receive calls afterwards.
  void Close();

  // The fan-out: `functionStruct` goes, as the operation `functionStructEnum`, to every
  // back-end its mask reaches.
  void FiltrationSdk(const FunctionStruct& functionStruct, FunctionStructEnum functionStructEnum);

  // Every back-end's OnUpdate; the owner calls it once per frame.
  void Update();
  // Every back-end's OnAppPause, whatever any mask says.
  void OnAppPause(bool pauseStatus);

 private:
  template <class F>
  void ForEach(F&& call);
  void ListenToApplication();
  void StopListening();

  // Reads one asset; false (logged) when it makes no back-end because of a fault.
  bool LoadBackEnd(const std::string& name, const std::string& text, const ICBackEndRegistry& registry);

  // The configurations the back-ends were initialised with, kept as long as they may be read.
  std::vector<std::unique_ptr<ICConfigBase>> configs_;
  // The engine whose application events we listen to, and our listener ids there.
  OrvBasic::Common::EngineEpoch epoch_;
  std::vector<int32_t> appListeners_;
};

}  // namespace InformationCollection
