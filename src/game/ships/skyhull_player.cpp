// SkyhullPlayer: set-up, the bus handlers, the joystick and debug-key steps, the camera rig,
// the target marker and the end of the match on destruction.
#include "game/ships/skyhull_player.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/physics/collider.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/event/game_feedback.h"
#include "framework/tween/tween_manager.h"
#include "game/data/main_config.h"
#include "game/ships/shadow_base.h"
#include "game/ships/name_label.h"
#include "game/ships/run_context.h"
#include "game/ships/ship_context.h"
#include "game/ships/skyhull_child.h"
#include "game/data/shop_skill_config.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using engine::Vector3;
using GS = SBGameStatus::GameStatus;

SkyhullPlayer::SkyhullPlayer() = default;
SkyhullPlayer::~SkyhullPlayer() = default;

// The order matters: cfg is filled before the steering copies its movement values, and the zone is
// sized once the base set-up has run. Without a config the speeds and height limits keep their
// defaults from the header.
void SkyhullPlayer::Awake() {
  Subscribe();
  SkyhullConfig* sc = ShipContext::Skyhull();
  if (sc) {
    camYoffsetSpeed = sc->camYoffsetSpeed;
    camfieldOfViewSpeed = sc->camfieldOfViewSpeed;
  }
  SkyhullBase::Awake();
  if (sc && !sc->SkyhullConfigStructs.empty()) cfg = sc->SkyhullConfigStructs[0];
  cameraParent = ShipContext::Transform("TMCam");
  m_RadarCamera = ShipContext::Camera("Cam");
  // If there is no player level, level 0 is used for both the difficulty and the ship's level.
  const int32_t level = ShipContext::PlayerLevel().value_or(0);
  DiffIndex(level);
  // Steering copies row 0's movement values, the row every ship holds when it is made.
  playerTurn = std::make_unique<PlayerTurn>(this, cfg.moveStructs);
  Level(level);
  if (sc) camYlimit = sc->camYLimit;
  // Called directly so that the zone has its upgraded size from the start, without waiting for an
  // event. The handler ignores its argument.
  OnUpdateShopSkill(std::any(int32_t{0}));
  // The callback holds a bare pointer to this ship, so the panel must be removed before the ship
  // goes away; OnDestroy does that with the stored id.
  overlayPanel_ = engine::Engine::Get().overlay().AddPanel("SkyhullPlayer", [this] { DrawDebugOverlay(); });
}

void SkyhullPlayer::OnDestroy() {
  // Does nothing if CloseAllComponet has already unsubscribed, and the steering may already be
  // gone for the same reason.
  Unsubscribe();
  if (playerTurn) playerTurn->Close();
  if (overlayPanel_ != 0) engine::Engine::Get().overlay().RemovePanel(overlayPanel_);
  overlayPanel_ = 0;
}

// The flag keeps each handler from being registered twice. A receiver added here needs its
// counterpart in Unsubscribe, or the bus would go on calling a destroyed ship.
void SkyhullPlayer::Subscribe() {
  if (subscribed_) return;
  EventDispatch::RegisterReceiver(EventConst::UpdateShopSkill, this, &SkyhullPlayer::OnUpdateShopSkill);
  EventDispatch::RegisterReceiver(EventConst::UpGameStatus, this, &SkyhullPlayer::OnGameStatus);
  EventDispatch::RegisterReceiver(EventConst::UpdateSkinIndex, this, &SkyhullPlayer::OnUpdateSkinIndex);
  EventDispatch::RegisterReceiver(EventConst::UpdateColorIndex, this, &SkyhullPlayer::OnUpdateColorIndex);
  subscribed_ = true;
}

void SkyhullPlayer::Unsubscribe() {
  if (!subscribed_) return;
  EventDispatch::UnRegisterReceiver(EventConst::UpdateShopSkill, this, &SkyhullPlayer::OnUpdateShopSkill);
  EventDispatch::UnRegisterReceiver(EventConst::UpGameStatus, this, &SkyhullPlayer::OnGameStatus);
  EventDispatch::UnRegisterReceiver(EventConst::UpdateSkinIndex, this, &SkyhullPlayer::OnUpdateSkinIndex);
  EventDispatch::UnRegisterReceiver(EventConst::UpdateColorIndex, this, &SkyhullPlayer::OnUpdateColorIndex);
  subscribed_ = false;
}

// --- Bus handlers ----------------------------------------------------------------------------

void SkyhullPlayer::OnUpdateShopSkill(std::any) {
  ShopSkillConfig* shop = ShipContext::ShopSkill();
  engine::Collider* zone = shooterCollider.Get();
  if (!shop || !zone) return;
  const ShopSkillConfig::SkillProperty& range = shop->GetCurrentSkill(ShopSkillType::SkillAttackRange);
  // The upgrade gives the width and depth, each reduced by 0.8, while the height is fixed. Values
  // of 5 and 6 give a scale of (4.2, 2, 5.2).
  const Vector3 scale(range.value - 0.8f, 2.0f, range.value2 - 0.8f);
  zone->transform().localScale(scale);
  shootterColliderScale = scale;
  if (engine::Transform* holder = ModelHolder())
    TweenManager::PlayScaleBigSmall(holder, 1.1f, 0.9f, 0.2f, 0.05f, engine::TweenId(id()));
}

void SkyhullPlayer::OnGameStatus(SBGameStatus::GameStatus gameStatus) {
  // Entering Play sets the speed from the current movement values; other statuses leave it as it
  // is.
  if (gameStatus == GS::Play) speed = cfg.moveStructs.speed;
}

void SkyhullPlayer::OnUpdateSkinIndex(int32_t skinIndex) {
  // The host changes first, and the children then receive material and cfg.shadowPath as they
  // stand after that call.
  SetSkinMaterials(skinIndex, MaterialIndex());
  for (const engine::Ref<SkyhullChild>& ref : skyhullChildrenList)
    if (SkyhullChild* child = ref.Get()) child->SetSkinMaterials(skinIndex, material, cfg.shadowPath);
}

void SkyhullPlayer::OnUpdateColorIndex(int32_t colorIndex) {
  // Again the host goes first, so the children get its material as it is afterwards. Their models
  // and shadows stay in place.
  SetSkinColor(colorIndex);
  for (const engine::Ref<SkyhullChild>& ref : skyhullChildrenList)
    if (SkyhullChild* child = ref.Get()) child->SetSkinColor(material);
}

// --- Steps -----------------------------------------------------------------------------------

void SkyhullPlayer::FixedUpdate() {
  // The base step runs in every status, while steering is limited to Play.
  SkyhullBase::FixedUpdate();
  if (ShipContext::Status() != GS::Play) return;
  if (playerTurn) playerTurn->OnUpdateTurn();
#ifdef SKYHULL_DEV_TOOLS
  const engine::Input& input = engine::Engine::Get().input();
  // This reads a held key, so it adds one child for each physics step while the key is down.
  if (input.GetKey(engine::Key::A)) AddSkyhullChild();
#endif
}

void SkyhullPlayer::LateUpdate() {
  SkyhullBase::LateUpdate();
#ifdef SKYHULL_DEV_TOOLS
  // A press lasts one frame, and a frame runs zero, one or two physics steps: read it here,
  // once per frame, so that one press destroys the ship exactly once.
  if (ShipContext::Status() == GS::Play && engine::Engine::Get().input().GetKeyDown(engine::Key::D)) {
    OnBeDestroy(nullptr, std::string());
    // OnBeDestroy has just deactivated the ship, so the camera work for this frame is skipped.
    return;
  }
#endif
  // Empty until OnWillPlayCameraPos takes the main camera, so in the hall this method does not
  // move it.
  engine::Camera* cam = m_Camera.Get();
  if (!cam) return;
  const int32_t n = childAirPlaneCount();
  // The height and field of view are retargeted at 10, 20, 30 children and so on. In between, for
  // example at 14, the last target stays in force.
  if (n != 0 && n % 10 == 0) TweenCamera();
  const Vector3 pos = transform().position();
  if (engine::Transform* rig = cameraParent.Get()) rig->position(pos + Vector3::up() * cameraYoffset);
  // The radar's view follows the rig height: at 30 its size is 10, at 60 it is 40.
  if (engine::Camera* radar = m_RadarCamera.Get()) radar->orthographicSize(cameraYoffset - kRadarSizeOffset);
  // Runs the move into the match until MoveTime is reached. The curve is read at the elapsed time
  // itself, not at a fraction of MoveTime, and a value of 1 puts the camera at the end of
  // cameraPath.
  if (MainConfig* mc = ShipContext::Main(); mc && t < mc->MoveTime) {
    t += engine::Engine::Get().clock().deltaTime();
    cam->transform().localPosition(startCameraPos + cameraPath * mc->CameraMove.Evaluate(t));
  }
  // Aimed last, because both the rig and the local position above have moved the camera in this
  // frame.
  cam->transform().LookAt(pos);
}

// --- Camera ----------------------------------------------------------------------------------

float SkyhullPlayer::CameraHeightFor(int32_t children) const {
  // With the header's defaults, 10 children give 1.5 * 10 + 30 = 45, and from 20 children on the
  // height stays at 60.
  return engine::Mathf::Clamp(camYoffsetSpeed * static_cast<float>(children) + camYlimit.x, camYlimit.x, camYlimit.y);
}

float SkyhullPlayer::FieldOfViewFor(int32_t children) const {
  // With the default speed of 0.5, 10 children give 60 degrees, and the cap of 120 is reached at
  // 130 children.
  return engine::Mathf::Clamp(camfieldOfViewSpeed * static_cast<float>(children) + kBaseFieldOfView, kMinFieldOfView,
                              kMaxFieldOfView);
}

void SkyhullPlayer::TweenCamera() {
  const int32_t n = childAirPlaneCount();
  // Called every frame while the fleet sits at a multiple of ten: the newest tween decides
  // anyway, so the older ones go rather than pile up.
  const engine::TweenId tag(static_cast<int64_t>(id().serial) << 1 | 1);
  engine::Engine::Get().tweens().Kill(tag);
  // Only the end value is given, and the start is read through the getter, so a restarted tween
  // carries on from the present height without a jump.
  engine::Tween::To<float>([this] { return cameraYoffset; }, [this](float v) { cameraYoffset = v; },
                           CameraHeightFor(n), kCameraTweenTime)
      .SetLink(*this)
      .SetId(tag);
  if (engine::Camera* cam = m_Camera.Get())
    engine::Tween::FieldOfView(cam, FieldOfViewFor(n), kCameraTweenTime).SetId(tag);
}

// Starts the move into the match: it takes over the main camera, remembers where it stands and
// sets the elapsed time to zero, which lets LateUpdate play the path.
void SkyhullPlayer::OnWillPlayCameraPos() {
  m_Camera = ShipContext::MainCamera();
  engine::Camera* cam = m_Camera.Get();
  if (!cam) return;
  startCameraPos = cam->transform().localPosition();
  t = 0.0f;
  MainConfig* mc = ShipContext::Main();
  // Without a config the difference is zero, so the path has no length.
  cameraPath = (mc ? mc->CameraMovePostion : startCameraPos) - startCameraPos;
  TweenCamera();
}

// Places the camera once for the hall and does not store it, so m_Camera is left as it was.
void SkyhullPlayer::OnHallCameraPos(engine::Camera* cam) {
  if (!cam) return;
  const Vector3 pos = transform().position();
  // The rig is moved before the camera, because moving the parent carries the camera along and
  // would spoil a position set earlier.
  if (engine::Transform* rig = cam->transform().parent()) rig->position(pos + Vector3::up() * camYlimit.x);
  if (engine::Transform* spot = CameraPos.Get()) cam->transform().position(spot->position());
  cam->transform().LookAt(pos);
}

// --- Ship ------------------------------------------------------------------------------------

void SkyhullPlayer::SetNickName(const std::string& name) {
  UserName(name);
  if (NameLabel* label = texNickName.Get()) {
    label->text = name;
    // The colour is read at the moment of this call, so uIColor has to be set before the name.
    label->color = uIColor.LightColor;
  }
}

void SkyhullPlayer::SetPlayerTurnAngle() {
  // Copies the ship's present yaw into the steering, for use after the ship has been turned by
  // something else.
  if (playerTurn) playerTurn->Angle = transform().eulerAngles().y;
}

// OnShooterStay calls this for each enemy contact and OnShooterExit calls it with false, so the
// marker shows the latest call and keeps no count.
void SkyhullPlayer::OnShooterEnterOrExit(bool isStay) {
  if (engine::SpriteRenderer* marker = catchColorSP.Get())
    marker->color(isStay ? engine::Color::red() : engine::Color::white());
}

void SkyhullPlayer::OnBeDestroy(SkyhullBase* killer, const std::string& killerName) {
  // The ship core destroys only a host without children (and says so); the development key
  // ends the match with the fleet still flying, which is the player's ship destroyed too.
  if (!skyhullChildrenList.empty())
    EventDispatch::Dispatch<GameFeedback>(EventConst::HostDestroyed,
                                          GameFeedback{transform().position(), MaterialIndex(), true});
  // The base returns early while children are listed, so its HostDestroyed event and the one above
  // never both go out for one call.
  SkyhullBase::OnBeDestroy(killer, killerName);
  if (RunContext* run = ShipContext::Run()) {
    run->LightHaptic();
    // In OverLoading, OnShooterStay returns before it shoots, so the remaining ships stop firing
    // as well.
    run->SwitchToGameStatus(GS::OverLoading);
  }
  if (ShadowBase* shadow = shadowBase.Get()) shadow->Recycle();
  shadowBase = nullptr;
  // Deactivation comes last, after the status change and the return of the shadow.
  gameObject().SetActive(false);
}

void SkyhullPlayer::CloseAllComponet() {
  SkyhullBase::CloseAllComponet();
  Unsubscribe();
  if (playerTurn) playerTurn->Close();
  // Steering is gone for good after this; FixedUpdate, SetPlayerTurnAngle and OnDestroy each test
  // the pointer before using it.
  playerTurn.reset();
}
