// UISettle: the end of a match. It finds the player's place, shows the victory or defeat panel
// with kills, fleet size and the gold earned, records the result for the hall's payment, moves
// the difficulty level, sends the end-of-match statistics, and returns to the hall on
// "ResetBtn".
#pragma once

#include <array>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"
#include "ui/framework/air_ui_base.h"

namespace engine {
class Image;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class SkyhullBase;

class UISettle final : public OrvBasic::UI::AirUIBase {
 public:
  static constexpr const char* kPath = "Game/UI/UISettle";

  UISettle() = default;
  UISettle(const UISettle&) = default;

  engine::SpritePtr vicSprite, failSprite;    // the continue button after a win or a defeat
  engine::SpritePtr vicPSprite, failPSprite;  // and pressed
  engine::Ref<engine::Image> continueBtnImg;
  engine::Ref<engine::SceneObject> vicPanel, failPanel;
  engine::Ref<engine::Text> killTex;
  engine::Ref<engine::Text> rankTex;
  engine::Ref<engine::Text> coinTex;
  // The animation state played ("Vic" or "Fail"): the shown panel pops in.
  std::string animatorState;
  engine::Ref<engine::Text> FailText;
  engine::Ref<engine::Image> FailImage;
  engine::Ref<engine::SceneObject> soulPar;
  engine::MaterialPtr modelGray;
  engine::Ref<engine::Transform> failModelParent;

  OrvBasic::UI::UIType UIType() const override { return OrvBasic::UI::UIType::TopUI; }
  void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) override;
  // End-of-match statistics for the 1-based `rank` of `player`.
  void OnStatisticsSettle(int32_t rank, SkyhullBase* player);
  void Start() override;

  // "1st" ... "10th"; empty outside the ten places.
  static std::string Ordinal(int32_t placeIndex);

 private:
  void SetContinueSprites(const engine::SpritePtr& normal, const engine::SpritePtr& pressed);
  void Play(const std::string& state, engine::SceneObject* panel);
  void BuildGrayModel();

  static constexpr std::array<const char*, 10> thStrs{"1st", "2nd", "3rd", "4th", "5th",
                                                      "6th", "7th", "8th", "9th", "10th"};
};

// The template of Game/UI/UISettle: a dimmed backdrop, the two panels in the middle, the
// result lines and the gold, and the continue button "ResetBtn" low where the thumb is.
engine::SceneObject* BuildUISettle(engine::Scene& scene, engine::Transform* parent);
