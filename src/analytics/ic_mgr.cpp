// ICMgr: fan-out by mask and the application's pause, resume and quit.
#include "analytics/ic_mgr.h"

#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "analytics/config_fields.h"
#include "analytics/ic_back_end_registry.h"
#include "engine/assets/assets.h"
#include "engine/assets/resource_folder.h"
#include "engine/core/engine.h"
#include "engine/platform/app_events.h"
#include "engine/platform/log.h"

namespace InformationCollection {

// Builds the analytics back-ends from JSON assets and passes events and application signals on to
// them. Init hands each asset's text to LoadBackEnd, which checks it, creates the back-end through
// the registry, adds it to ICBases and initialises it with a configuration held in configs_. The
// event methods pack their arguments into a FunctionStruct, and FiltrationSdk unpacks it for the
// back-ends the mask reaches. Update, Close and OnAppPause skip the mask and go straight through
// ForEach. Back-ends must be destroyed before configs_, because they may still refer to their
// configurations.
const char* CurrencyName(CurrencyEnum currency) {
  switch (currency) {
    case CurrencyEnum::USD:
      return "USD";
    case CurrencyEnum::CNY:
      return "CNY";
    case CurrencyEnum::EUR:
      return "EUR";
  }
  return "USD";
}

template <class F>
void ICMgr::ForEach(F&& call) {
  // By index, and null-checked: ICBases is open to its owner, and a back-end's call might add one.
  for (size_t i = 0; i < ICBases.size(); ++i) {
    // The size is read again on each pass, so a back-end appended during a call is reached in the
    // same fan-out. The call gets a reference to the heap object, which stays put even if the
    // vector reallocates.
    if (ICBases[i] != nullptr) call(*ICBases[i]);
  }
}

ICMgr::ICMgr() { ListenToApplication(); }

std::unique_ptr<ICMgr> ICMgr::CreateFromResources() {
  auto mgr = std::make_unique<ICMgr>();
  engine::Engine* run = engine::Engine::TryGet();
  if (run == nullptr) {
    engine::Log::Warning("ICMgr: no engine runs, so no analytics back-end was created");
    return mgr;
  }
  // The folder and the registry passed below live only for this call; Init uses them while loading
  // and stores neither.
  engine::ResourceFolder folder(run->assets().resourcesDir());
  mgr->Init(folder, ICBackEndRegistry::GameBackEnds());
  return mgr;
}

void ICMgr::Init(engine::ResourceFolder& folder, const ICBackEndRegistry& registry) {
  // Back-ends are cleared first, since they may still refer to the configurations cleared next.
  ICBases.clear();
  configs_.clear();
  for (const std::string& name : folder.List(kConfigFolder)) {
    const std::string path = std::string(kConfigFolder) + "/" + name;
    // A missing or unreadable file has been reported by the folder.
    if (std::optional<std::string> text = folder.LoadText(path)) LoadBackEnd(path, *text, registry);
  }
}

bool ICMgr::LoadBackEnd(const std::string& name, const std::string& text, const ICBackEndRegistry& registry) {
  // Returns false after logging, so each fault below can report and leave in one statement.
  auto skip = [&name](const std::string& why) {
    engine::Log::Warning("ICMgr: configuration asset \"" + name + "\" skipped: " + why);
    return false;
  };
  nlohmann::json asset;
  try {
    asset = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return skip(std::string("not valid JSON (") + e.what() + ")");
  }
  if (!asset.is_object()) return skip("not a JSON object");

  std::string error;
  bool isEnabled = false;
  if (!config_fields::Read(asset, "isEnabled", isEnabled, error)) return skip(error);
  // A disabled service may name a class this build lacks: that is no fault.
  if (!isEnabled) {
    engine::Log::Debug("ICMgr: configuration asset \"" + name + "\" is disabled");
    return true;
  }
  std::string className;
  if (!config_fields::Read(asset, "IcMgrPath", className, error)) return skip(error);
  if (className.empty()) return skip("it names no back-end class (\"IcMgrPath\")");
  const ICBackEndRegistry::Entry* entry = registry.Find(className);
  if (entry == nullptr) return skip("no back-end class is named \"" + className + "\"");

  std::unique_ptr<ICConfigBase> config = entry->readConfig(asset, error);
  // A reader may return null without filling error, so a general reason stands in for the empty
  // text.
  if (config == nullptr) return skip(error.empty() ? std::string("its fields could not be read") : error);
  // The readers leave this flag alone; only enabled assets get this far, so it is set here for the
  // back-end to see.
  config->isEnabled = true;
  std::unique_ptr<ICMgrBase> backEnd = entry->create();
  if (backEnd == nullptr) return skip("the class \"" + className + "\" made no back-end");

  // The result cannot be null, because backEnd was checked just above.
  ICMgrBase* added = AddBackEnd(std::move(backEnd));
  configs_.push_back(std::move(config));
  // Init runs after the configuration is stored, so the reference it receives stays valid until
  // configs_ is cleared. Later growth of configs_ moves only the unique_ptrs, not the objects they
  // own.
  added->Init(*configs_.back());
  return true;
}

ICMgr::~ICMgr() {
  // The listeners capture this, so they are removed before anything they could reach is torn down.
  StopListening();
  // The back-ends go before the configurations they were given.
  ICBases.clear();
}

void ICMgr::ListenToApplication() {
  engine::Engine* run = engine::Engine::TryGet();
  // Subscription is tried only in the constructor, so a manager built before the engine starts
  // does not pick up its events later.
  if (run == nullptr) return;
  engine::AppEvents& app = run->appEvents();
  appListeners_.push_back(app.OnPause([this] { OnAppPause(true); }));
  appListeners_.push_back(app.OnResume([this] { OnAppPause(false); }));
  appListeners_.push_back(app.OnQuit([this] { Close(); }));
}

void ICMgr::StopListening() {
  // A manager that outlived its engine has nothing left to unsubscribe from.
  if (appListeners_.empty() || !epoch_.IsCurrent()) return;
  engine::AppEvents& app = engine::Engine::Get().appEvents();
  // Removal goes by the ids saved when subscribing, which leaves other listeners of the
  // application untouched.
  for (int32_t id : appListeners_) app.Remove(id);
  appListeners_.clear();
}

ICMgrBase* ICMgr::AddBackEnd(std::unique_ptr<ICMgrBase> backEnd) {
  if (backEnd == nullptr) {
    engine::Log::Warning("ICMgr: a null back-end was not added");
    return nullptr;
  }
  ICBases.push_back(std::move(backEnd));
  return ICBases.back().get();
}

void ICMgr::SendEvent(const std::string& key, IcSdkEnum icSdkEnum) {
  FunctionStruct call;
  call.icSdkEnum = icSdkEnum;
  call.key = key;
  FiltrationSdk(call, FunctionStructEnum::SendEvent_KEY);
}

void ICMgr::SendEvent(const std::string& key, const std::string& value, IcSdkEnum icSdkEnum) {
  FunctionStruct call;
  call.icSdkEnum = icSdkEnum;
  call.key = key;
  call.value = value;
  FiltrationSdk(call, FunctionStructEnum::SendEvent_KEY_VALUE);
}

void ICMgr::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& dict,
                      IcSdkEnum icSdkEnum) {
  FunctionStruct call;
  call.icSdkEnum = icSdkEnum;
  call.eventName = eventName;
  call.dict = dict;
  FiltrationSdk(call, FunctionStructEnum::SendEvent_DICT);
}

void ICMgr::BuyEvent(const std::string& commodityName, float price, IcSdkEnum icSdkEnum, CurrencyEnum currencyEnum) {
  FunctionStruct call;
  call.icSdkEnum = icSdkEnum;
  call.commodityName = commodityName;
  call.price = price;
  call.currencyEnum = currencyEnum;
  FiltrationSdk(call, FunctionStructEnum::BuyEvent);
}

// Back-ends stay in ICBases, so one can see Close twice: once from the owner and again when the
// application quits.
void ICMgr::Close() {
  ForEach([](ICMgrBase& backEnd) { backEnd.Close(); });
}

void ICMgr::FiltrationSdk(const FunctionStruct& functionStruct, FunctionStructEnum functionStructEnum) {
  // The operation is checked before the fan-out, so an unknown value is logged once instead of
  // once per back-end, and is logged even when there are no back-ends.
  switch (functionStructEnum) {
    case FunctionStructEnum::SendEvent_KEY:
    case FunctionStructEnum::SendEvent_KEY_VALUE:
    case FunctionStructEnum::SendEvent_DICT:
    case FunctionStructEnum::BuyEvent:
      break;
    default:
      engine::Log::Warning("ICMgr: unknown operation " + std::to_string(static_cast<int32_t>(functionStructEnum)) +
                           " was not forwarded");
      return;
  }
  const FunctionStruct& f = functionStruct;
  ForEach([&f, functionStructEnum](ICMgrBase& backEnd) {
    // For AppsFlyer | FacebookAnalytics the mask is 2 | 4 = 6: a back-end with bit 4 passes, as 6
    // & 4 is 4, while GameAnalytics (1024) gives 0 and is skipped. A mask of 0 lets all through.
    if (!MaskReaches(f.icSdkEnum, backEnd.GetIcSdkEnum())) return;
    switch (functionStructEnum) {
      case FunctionStructEnum::SendEvent_KEY:
        backEnd.SendEvent(f.key);
        break;
      case FunctionStructEnum::SendEvent_KEY_VALUE:
        backEnd.SendEvent(f.key, f.value);
        break;
      case FunctionStructEnum::SendEvent_DICT:
        backEnd.SendEvent(f.eventName, f.dict);
        break;
      case FunctionStructEnum::BuyEvent:
        backEnd.BuyEvent(f.commodityName, f.price, f.currencyEnum);
        break;
    }
  });
}

void ICMgr::Update() {
  ForEach([](ICMgrBase& backEnd) { backEnd.OnUpdate(); });
}

void ICMgr::OnAppPause(bool pauseStatus) {
  ForEach([pauseStatus](ICMgrBase& backEnd) { backEnd.OnAppPause(pauseStatus); });
}

}  // namespace InformationCollection
