// UISimpleMsg: short floating messages over everything else. Two instances live for the whole
// run: the general one (Game/UI/UISimpleMsg) and the fleet-size one (Game/UI/UISimpleMsgPlanes).
// Each message is a pooled copy of the template's box (an image with a text child); boxes are
// queued per key (the text, or "skyhullChild" for the fleet message), and `count` caps how many
// boxes of one key may be on screen at once.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "framework/pool/object_pool.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UISimpleMsg : public OrvBasic::UI::UIBase {
 public:
  // The key of every fleet message.
  static constexpr const char* kSkyhullChildKey = "skyhullChild";

  UISimpleMsg() = default;
  // A copy (a live instance) keeps the template's box, not the boxes on screen.
  UISimpleMsg(const UISimpleMsg& other) : OrvBasic::UI::UIBase(other), preSimpleMsg(other.preSimpleMsg) {}

  engine::Ref<engine::SceneObject> preSimpleMsg;  // the box copied for every message

  OrvBasic::UI::UIType UIType() const override { return OrvBasic::UI::UIType::TopUI; }

  // Rises to YOffset over `time` seconds and goes when it gets there.
  void ShowSimpleMsg(const std::string& msg, int32_t fontSize, float YOffset, float time, int32_t count);
  // Pops in place at YOffset (1.2 s), then stays 0.8 s.
  void ShowSimpleMsgAinmainTwo(const std::string& msg, int32_t fontSize, engine::Color fontColor, float YOffset,
                               int32_t count);
  // Text only: rises to YOffset over 0.5 s and stays 3.3 s in all.
  void ShowSimpleMsgAinmainThree(const std::string& msg, int32_t fontSize, engine::Color fontColor, float YOffset,
                                 int32_t count);
  // The fleet size beside the player's ship: a full key replaces its oldest box at once; pops
  // at (XOffset, YOffset) and goes 0.5 s after the pop.
  void ShowSimpleMsgSkyhullChild(const std::string& msg, int32_t fontSize, engine::Color imageColor, float XOffset,
                                 float YOffset, int32_t count);

  // Boxes of `key` on screen.
  int32_t ShownCount(const std::string& key) const;
  // The text of the newest box of `key`, empty when none is shown.
  std::string NewestText(const std::string& key) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  // A box on screen. Boxes are pooled, so a removal names the showing it belongs to: a late
  // removal of a box that was already replaced must not take its successor away.
  struct Shown {
    engine::Ref<engine::SceneObject> box;
    uint64_t serial = 0;
  };

  // A queue for `key` with room for another box; null when `count` are already shown.
  std::deque<Shown>* Room(const std::string& key, int32_t count);
  Shown Spawn();
  void Recycle(engine::SceneObject* box);
  // Takes the oldest box of `key` away.
  void Remove(const std::string& key);
  // Takes the box of showing `serial` away if it is still shown.
  void Remove(const std::string& key, uint64_t serial);
  void RemoveAfter(const std::string& key, uint64_t serial, float delay);
  static engine::Text* TextOf(engine::SceneObject* box);

  std::map<std::string, std::deque<Shown>> simpleMsgDic;
  OrvBasic::Common::ObjectPool<engine::Ref<engine::SceneObject>> objectPools;
  uint64_t nextSerial_ = 0;
};

// Template builders: the general box (a dark rounded banner) and the fleet badge.
engine::SceneObject* BuildUISimpleMsg(engine::Scene& scene, engine::Transform* parent);
engine::SceneObject* BuildUISimpleMsgPlanes(engine::Scene& scene, engine::Transform* parent);
