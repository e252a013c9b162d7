// UIHall: the screen between matches. It shows gold, experience level and bar, the current
// map's best record, the player's name and colour, the shop upgrades and the ways to the skin
// and map pickers and the tuning panel; its start button begins the next match. After a match
// it pays the rewards visibly: coins fly to the gold counter, the counter counts up and the
// experience bar fills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "storage/prefs_storage.h"
#include "storage/s_values.h"
#include "ui/framework/air_ui_base.h"

namespace engine {
class CanvasGroup;
class Image;
class InputField;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class UIPropertyBtnBase;
class UIPressBtnAnimation;

class UIHall final : public OrvBasic::UI::AirUIBase {
 public:
  static constexpr const char* kPath = "Game/UI/UIHall";
  // Seconds the coins fly before the counter counts the match's gold up, while the hall takes
  // no touches (the gold itself is stored when they set off).
  static constexpr float kGoldDelay = 1.2f;
  static constexpr float kCountUpSeconds = 0.8f;

  UIHall() = default;
  UIHall(const UIHall& other);

  engine::Ref<engine::InputField> uerNameIput;
  std::vector<engine::Ref<UIPropertyBtnBase>> uIPropertyBtnBases;
  engine::Ref<engine::Text> bestRecordTex;
  engine::Ref<engine::Text> texGold;
  engine::Ref<engine::Text> texLevel;
  engine::Ref<engine::Text> textXP;
  engine::Ref<engine::Image> imgXP;                  // filled
  engine::Ref<engine::Image> imgStar;                // pulses on a level-up
  engine::Ref<engine::Image> GoldImag;               // where the coins fly to
  engine::Ref<engine::Image> lightImag, bottomImag;  // in the player's colours
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<UIPressBtnAnimation> btnAnimation;  // the start button
  int32_t UnlockMapIndex = -1;
  int32_t UnlockSkinIndex = -1;

  // "OldGold": the gold the counter last showed, the start of every count-up.
  int64_t GoldValue() const;
  void GoldValue(int64_t value);

  // The experience bar as it stands (the hall opened without rewards to pay).
  void SetEX();
  // Stores the gold of the match just finished and sends its coins; the counter counts up
  // when they land, 1.2 s later.
  void PlayGlodAnimation();
  // The experience of the match just finished, with a star pulse on a level-up.
  void PlayEXAnimation();

  void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) override;
  void OnClose() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Event receivers.
  void OnUpdateGold(int64_t gold);
  void OnUnLockNewSkin(int32_t index);
  void OnUnLockNewMap(int32_t index);
  void OnUpdateChangeMap(int32_t index);

  // The skin and map buttons and their "new" badges (each button's first child).
  engine::SceneObject* SkinButton() const;
  engine::SceneObject* MapButton() const;
  static engine::SceneObject* Badge(engine::SceneObject* button);

 private:
  void OnStart();
  void Tint();
  // The music and sound toggles' labels, from the stored mutes.
  void ShowAudioToggles();
  void ShowBestRecord();
  void ShowXP();
  void RevealButton(engine::SceneObject* button);
  engine::SceneObject* ButtonNamed(const std::string& name) const;
  void StopGoldListener();

  mutable OrvBasic::Common::PrefsStorage prefs_;
  mutable OrvBasic::Common::SLong goldValue_;
  bool goldListening_ = false;
  // While the coins fly, a new total waits for them to land before the counter shows it.
  bool coinsFlying_ = false;
  int64_t landingGold_ = -1;
};

// The template of Game/UI/UIHall: gold and level at the top, the best record, the player's
// colour and name in the middle, the shop row, the picker buttons, and the big start button
// low where the thumb rests; the flying coins over everything.
engine::SceneObject* BuildUIHall(engine::Scene& scene, engine::Transform* parent);
