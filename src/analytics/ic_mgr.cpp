// ICMgr: fan-out by mask and the application's pause, resume and quit.
#include "analytics/ic_mgr.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/platform/app_events.h"
#include "engine/platform/log.h"

namespace InformationCollection {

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
    if (ICBases[i] != nullptr) call(*ICBases[i]);
  }
}

ICMgr::ICMgr() { ListenToApplication(); }

ICMgr::~ICMgr() { StopListening(); }

void ICMgr::ListenToApplication() {
  engine::Engine* run = engine::Engine::TryGet();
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

void ICMgr::Close() {
  ForEach([](ICMgrBase& backEnd) { backEnd.Close(); });
}

void ICMgr::FiltrationSdk(const FunctionStruct& functionStruct, FunctionStructEnum functionStructEnum) {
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
