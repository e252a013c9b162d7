// UISimpleMsg: pooled message boxes, their queues per key and their four animations.
#include "ui/screens/ui_simple_msg.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/common/mono_behavier_ex.h"
#include "framework/tween/tween_manager.h"
#include "ui/screens/screen_style.h"

namespace {

void SetLocalY(engine::Transform& t, float y) {
  engine::Vector3 p = t.localPosition();
  t.localPosition({p.x, y, p.z});
}

// Widens the box's image to its text, so a long message stays on its banner.
void FitBox(engine::SceneObject& box, engine::Text& text) {
  // Only a box laid out by a RectTransform has a size to set; with a plain Transform the box keeps
  // the size it has.
  auto* rt = dynamic_cast<engine::RectTransform*>(&box.transform());
  if (rt == nullptr) return;
  // The margin grows with the font: at size 45 it adds 72 units, so a text 500 wide gets a box of
  // 572. The clamp keeps short texts at 200 or more and stops long ones at 1040. The height
  // follows the same font, 85.5 at size 45, and never drops below 60.
  const float width = std::clamp(text.preferredWidth() + 1.6f * static_cast<float>(text.fontSize()), 200.0f, 1040.0f);
  const float height = std::max(1.9f * static_cast<float>(text.fontSize()), 60.0f);
  rt->sizeDelta({width, height});
}

}  // namespace

// Sets up the pool with its two callbacks: one copies the template box under this screen, the
// other destroys a box. Both work through refs, not raw pointers, because either object may be
// gone by the time a callback runs.
void UISimpleMsg::Awake() {
  UIBase::Awake();
  engine::Ref<UISimpleMsg> self(this);
  objectPools = OrvBasic::Common::ObjectPool<engine::Ref<engine::SceneObject>>(
      [self](auto done) {
        UISimpleMsg* s = self.Get();
        engine::SceneObject* original = s ? s->preSimpleMsg.Get() : nullptr;
        if (original == nullptr) {
          // Without a screen or a template the pool is answered with an empty ref. Spawn turns
          // that into an empty Shown, and the Show methods then return without queuing anything.
          done(engine::Ref<engine::SceneObject>{});
          return;
        }
        done(engine::Ref<engine::SceneObject>(original->scene().Instantiate(*original, &s->transform())));
      },
      [](engine::Ref<engine::SceneObject> box) {
        if (engine::SceneObject* b = box.Get()) b->scene().Destroy(b);
      });
}

void UISimpleMsg::OnDestroy() {
  // Forgets the showings without recycling their boxes. A delayed removal that still arrives finds
  // no key and does nothing.
  simpleMsgDic.clear();
  UIBase::OnDestroy();
}

engine::Text* UISimpleMsg::TextOf(engine::SceneObject* box) {
  return box != nullptr ? box->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Creates the queue on first use, so a key stays in the map even when its queue is empty. The
// pointer stays valid while other keys are added, because std::map does not move its entries.
std::deque<UISimpleMsg::Shown>* UISimpleMsg::Room(const std::string& key, int32_t count) {
  std::deque<Shown>& queue = simpleMsgDic[key];
  // Boxes destroyed behind the screen's back (a scene clear) free their places.
  std::erase_if(queue, [](const Shown& s) { return !s.box; });
  // The size is compared as a signed number, so a count of zero or less means no room at all. With
  // a count of 1 and one box shown, the answer is null.
  if (static_cast<int64_t>(queue.size()) >= count) return nullptr;
  return &queue;
}

// Takes a box from the pool and undoes what its last showing left behind: place, scale, draw order
// and visibility. The Show methods rely on this, since their slides start from the local position
// set here.
UISimpleMsg::Shown UISimpleMsg::Spawn() {
  engine::Ref<engine::SceneObject> ref = objectPools.Get();
  engine::SceneObject* box = ref.Get();
  if (box == nullptr) return {};
  box->transform().SetParent(&transform(), false);
  box->transform().localPosition({0, 0, 0});
  box->transform().localScale({1, 1, 1});
  // Last in the list draws on top: the newest message is in front.
  box->transform().SetAsLastSibling();
  if (auto* image = box->GetComponent<engine::Image>()) image->enabled(true);
  // The template is kept inactive and Recycle switches boxes off, so a box has to be switched on
  // for each showing.
  box->SetActive(true);
  // The serial is raised before use, so the first showing gets 1 and 0 is left to an empty Shown.
  // Every showing gets a new number, even when the pool hands out the same box again.
  return {ref, ++nextSerial_};
}

// A box that was destroyed meanwhile arrives as null and is not put back into the pool.
void UISimpleMsg::Recycle(engine::SceneObject* box) {
  if (box == nullptr) return;
  objectPools.Add(engine::Ref<engine::SceneObject>(box));
  box->SetActive(false);
}

void UISimpleMsg::Remove(const std::string& key) {
  auto it = simpleMsgDic.find(key);
  if (it == simpleMsgDic.end() || it->second.empty()) return;
  // Copied before the pop, because a reference to the front element would dangle once the element
  // is gone.
  Shown oldest = it->second.front();
  it->second.pop_front();
  Recycle(oldest.box.Get());
}

void UISimpleMsg::Remove(const std::string& key, uint64_t serial) {
  auto it = simpleMsgDic.find(key);
  if (it == simpleMsgDic.end()) return;
  auto& queue = it->second;
  // Searches by serial, not by position. If showing 7 was replaced by showing 8 in the same box,
  // the late removal for 7 finds no match and 8 stays up.
  auto found = std::find_if(queue.begin(), queue.end(), [serial](const Shown& s) { return s.serial == serial; });
  if (found == queue.end()) return;
  // Read before the erase, which invalidates the iterator.
  engine::SceneObject* box = found->box.Get();
  queue.erase(found);
  Recycle(box);
}

// Key and serial are captured by value because the wait outlives this call. When it ends, the
// removal goes by serial, so it has no effect if that showing has already left its queue.
void UISimpleMsg::RemoveAfter(const std::string& key, uint64_t serial, float delay) {
  engine::Ref<UISimpleMsg> self(this);
  MonoBehavierEx::Wait(*this, delay, [self, key, serial] {
    if (UISimpleMsg* s = self.Get()) s->Remove(key, serial);
  });
}

// The text itself is the key, so equal messages share one limit. The shop's call with offset 200,
// time 1 and count 1 slides its box from y 0 to 200 in one second, and pressing again during that
// second shows nothing new.
void UISimpleMsg::ShowSimpleMsg(const std::string& msg, int32_t fontSize, float YOffset, float time, int32_t count) {
  // Room is asked before Spawn, so a refused message takes no box from the pool.
  std::deque<Shown>* queue = Room(msg, count);
  if (queue == nullptr) return;
  Shown shown = Spawn();
  engine::SceneObject* box = shown.box.Get();
  if (box == nullptr) return;
  if (engine::Text* text = TextOf(box)) {
    text->text(msg);
    text->fontSize(fontSize);
    FitBox(*box, *text);
  }
  // Queued only once a box exists, so a failed spawn does not use up a place under the key.
  queue->push_back(shown);
  engine::Vector3 p = box->transform().localPosition();
  engine::Ref<UISimpleMsg> self(this);
  engine::Tween::LocalMove(&box->transform(), {p.x, YOffset, p.z}, time).OnComplete([self, msg, serial = shown.serial] {
    if (UISimpleMsg* s = self.Get()) s->Remove(msg, serial);
  });
}

// The box is put at YOffset at once instead of sliding there. Removal takes two steps: the end of
// the pop starts a 0.8 s wait, and the serial is handed through both.
void UISimpleMsg::ShowSimpleMsgAinmainTwo(const std::string& msg, int32_t fontSize, engine::Color fontColor,
                                          float YOffset, int32_t count) {
  std::deque<Shown>* queue = Room(msg, count);
  if (queue == nullptr) return;
  Shown shown = Spawn();
  engine::SceneObject* box = shown.box.Get();
  if (box == nullptr) return;
  engine::Text* text = TextOf(box);
  if (text != nullptr) {
    text->text(msg);
    text->fontSize(fontSize);
    text->color(fontColor);
    FitBox(*box, *text);
  }
  SetLocalY(box->transform(), YOffset);
  queue->push_back(shown);
  // The text child pops while its banner stands still; a box without a text pops as a whole. The
  // tween is tagged with the id of whichever object was chosen.
  engine::Transform* popped = text != nullptr ? &text->transform() : &box->transform();
  engine::Ref<UISimpleMsg> self(this);
  TweenManager::PlayTipTextAnimTwo(popped, [self, msg, serial = shown.serial] {
    if (UISimpleMsg* s = self.Get()) s->RemoveAfter(msg, serial, 0.8f);
  }).SetId(popped->gameObject().id());
}

void UISimpleMsg::ShowSimpleMsgAinmainThree(const std::string& msg, int32_t fontSize, engine::Color fontColor,
                                            float YOffset, int32_t count) {
  std::deque<Shown>* queue = Room(msg, count);
  if (queue == nullptr) return;
  Shown shown = Spawn();
  engine::SceneObject* box = shown.box.Get();
  if (box == nullptr) return;
  // The box stays under the text: the message is shown over the sky and every ground.
  if (auto* image = box->GetComponent<engine::Image>()) image->enabled(true);
  if (engine::Text* text = TextOf(box)) {
    text->fontSize(fontSize);
    text->color(fontColor);
    text->text(msg);
  }
  engine::Vector3 p = box->transform().localPosition();
  // This slide has no completion callback. The box leaves through the separate wait below, which
  // outlasts the 0.5 s movement.
  engine::Tween::LocalMove(&box->transform(), {p.x, YOffset, p.z}, 0.5f);
  queue->push_back(shown);
  // 2.5 s on screen, then the removal 0.8 s later: 3.3 s in all.
  engine::Ref<UISimpleMsg> self(this);
  MonoBehavierEx::Wait(*this, 2.5f, [self, msg, serial = shown.serial] {
    if (UISimpleMsg* s = self.Get()) s->RemoveAfter(msg, serial, 0.8f);
  });
}

void UISimpleMsg::ShowSimpleMsgSkyhullChild(const std::string& msg, int32_t fontSize, engine::Color imageColor,
                                            float XOffset, float YOffset, int32_t count) {
  // One fixed key for all texts, so the limit covers every fleet message together and not each
  // number on its own.
  const std::string key = kSkyhullChildKey;
  std::deque<Shown>* queue = Room(key, count);
  // The new fleet size replaces the oldest one on screen at once.
  if (queue == nullptr) {
    // With a count of 1 and "12" on screen, "13" finds no room: the box of "12" is recycled, its
    // place is free, and Spawn may hand out that same box again. Room has already created the
    // entry, so the lookup finds the existing queue.
    Remove(key);
    queue = &simpleMsgDic[key];
  }
  Shown shown = Spawn();
  engine::SceneObject* box = shown.box.Get();
  if (box == nullptr) return;
  // A recycled box may still be popping for the message it showed before.
  if (engine::Tweens* tweens = engine::Tweens::Current()) tweens->Kill(engine::TweenId(box->id()));
  // Spawn reset the scale before the old pop was killed, so it is set again here and the new pop
  // starts from full size.
  box->transform().localScale({1, 1, 1});
  if (engine::Text* text = TextOf(box)) {
    text->text(msg);
    text->fontSize(fontSize);
  }
  if (auto* image = box->GetComponent<engine::Image>()) image->color(imageColor);
  engine::Vector3 p = box->transform().localPosition();
  box->transform().localPosition({XOffset, YOffset, p.z});
  queue->push_back(shown);
  engine::Ref<UISimpleMsg> self(this);
  // Tagged with the box's own id, the one the kill above looks for when this box is reused.
  TweenManager::PlayTipTextAnimTwo(&box->transform(), [self, key, serial = shown.serial] {
    if (UISimpleMsg* s = self.Get()) s->RemoveAfter(key, serial, 0.5f);
  }).SetId(box->id());
}

// Being const, it cannot drop dead entries as Room does, so it skips destroyed and inactive boxes
// while counting.
int32_t UISimpleMsg::ShownCount(const std::string& key) const {
  auto it = simpleMsgDic.find(key);
  if (it == simpleMsgDic.end()) return 0;
  return static_cast<int32_t>(std::count_if(it->second.begin(), it->second.end(), [](const Shown& s) {
    engine::SceneObject* b = s.box.Get();
    return b != nullptr && b->activeSelf();
  }));
}

std::string UISimpleMsg::NewestText(const std::string& key) const {
  auto it = simpleMsgDic.find(key);
  if (it == simpleMsgDic.end() || it->second.empty()) return {};
  // Showings are added at the back, so the last entry is the newest. TextOf accepts null, so a
  // destroyed box gives an empty string.
  engine::Text* text = TextOf(it->second.back().box.Get());
  return text != nullptr ? text->text() : std::string{};
}

namespace {

// Shared by both message screens, which differ in name, box size, colour and font size. The text
// starts empty because each showing writes its own.
engine::SceneObject* BuildMsgScreen(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                    engine::Vector2 boxSize, engine::Color boxColor, int32_t fontSize) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, name);
  Stretch(root);
  auto* screen = root->AddComponent<UISimpleMsg>();
  engine::Image* box = MakePanel(scene, &root->transform(), "SimpleMsg", boxColor, false);
  Place(&box->gameObject(), {0.5f, 0.5f}, {0, 0}, boxSize);
  MakeText(scene, &box->gameObject().transform(), "Text", "", fontSize, kText);
  // The template box is only ever copied.
  box->gameObject().SetActive(false);
  // The screen's copy constructor carries this ref over, so a live instance knows which box to
  // copy.
  screen->preSimpleMsg = &box->gameObject();
  return root;
}

}  // namespace

engine::SceneObject* BuildUISimpleMsg(engine::Scene& scene, engine::Transform* parent) {
  return BuildMsgScreen(scene, parent, "UISimpleMsg", {720, 110}, ScreenStyle::kPanel, ScreenStyle::kFontBody);
}

engine::SceneObject* BuildUISimpleMsgPlanes(engine::Scene& scene, engine::Transform* parent) {
  return BuildMsgScreen(scene, parent, "UISimpleMsgPlanes", {160, 100}, ScreenStyle::kButtonOther,
                        ScreenStyle::kFontLarge);
}
