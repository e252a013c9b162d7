// AudioCues: the cue table, throttles, music per phase, and the stored mutes.
#include "game/flow/audio_cues.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/flow/game_main.h"
#include "game/flow/scene_reflection.h"
#include "services/audio/audio_mgr.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using OrvBasic::Common::AudioMgr;
using Status = SBGameStatus::GameStatus;

namespace {

// Turns match events, button presses and direct requests into sounds. Event handlers filter the
// feedback they get, mostly by whether the player is involved, and pass a cue to Play, which
// checks the effects mute and the cue's throttle before it hands the clip to the audio manager.
// Status changes take another path: they start, keep or fade the background music, with the
// manager's current music name as the shared record of what is on. Init has to come first, since
// until then there is no manager and requests for sound return without doing anything.
struct CueRow {
  const char* clip;
  // Food and shots come in streams: a fleet of forty eats and fires many times a second. A
  // press that both a press animation and the button's click report is one press.
  float throttle;
};

// In the order of AudioCues::Cue.
constexpr CueRow kCues[] = {
    {"audio/button", 0.05f},    {"audio/food", 0.09f},       {"audio/shot", 0.14f},   {"audio/child_down", 0.06f},
    {"audio/host_down", 0.0f}, {"audio/player_down", 0.0f}, {"audio/coin", 0.05f},   {"audio/level_up", 0.0f},
    {"audio/victory", 0.0f},   {"audio/defeat", 0.0f},      {"audio/tick", 0.0f},
};
// This checks the number of rows but not their order: two swapped rows still compile and give two
// cues each other's clip and throttle.
static_assert(std::size(kCues) == static_cast<size_t>(AudioCues::Cue::kCount));

// Whole-phrase cues restart rather than pile up; the short ones layer as fire-and-forget shots.
AudioMgr::PlayType PlayTypeOf(AudioCues::Cue cue) {
  // A new cue lands in the default and layers over itself unless it is listed here.
  switch (cue) {
    case AudioCues::Cue::LevelUp:
    case AudioCues::Cue::Victory:
    case AudioCues::Cue::Defeat:
    case AudioCues::Cue::PlayerDown: return AudioMgr::PlayType::OnlyOne;
    default: return AudioMgr::PlayType::OnShot;
  }
}

}  // namespace

// The cue's number is the row index, so kCount must not be passed: it would index one past the
// last row.
const char* AudioCues::ClipOf(Cue cue) { return kCues[static_cast<size_t>(cue)].clip; }

float AudioCues::ThrottleOf(Cue cue) { return kCues[static_cast<size_t>(cue)].throttle; }

void AudioCues::Init(AudioMgr* audio) {
  audio_ = audio;
  musicOn_.Def(1);
  musicOn_.Clamp(0, 1);
  musicOn_.Init(prefs_, "MusicOn");
  effectsOn_.Def(1);
  effectsOn_.Clamp(0, 1);
  effectsOn_.Init(prefs_, "EffectsOn");
  // A time far in the past lets the first play of each cue through. With 0, a food cue at clock
  // time 0.03 would be dropped, since 0.03 - 0 is less than 0.09.
  lastPlayed_.fill(-1e9);
  // Without a manager the stored choices are still loaded; only the volumes are left unset.
  if (AudioMgr* mgr = audio_.Get()) {
    mgr->SetVoice(AudioMgr::AudioType::back, MusicOn() ? 1.0f : 0.0f);
    mgr->SetVoice(AudioMgr::AudioType::effect, EffectsOn() ? 1.0f : 0.0f);
  }
}

void AudioCues::Play(Cue cue) {
  AudioMgr* mgr = audio_.Get();
  // The mute is checked before the time is noted, so a muted request does not use up the cue's
  // throttle.
  if (mgr == nullptr || !EffectsOn()) return;
  const size_t i = static_cast<size_t>(cue);
  // Unscaled time keeps the spacing the same to the ear when the game's time scale changes.
  const double now = engine::Engine::Get().clock().unscaledTime();
  // A dropped request leaves the stored time alone, so a steady stream still sounds at intervals.
  // After a shot at 10.00 one at 10.10 is dropped (0.10 is below 0.14) and one at 10.15 plays.
  // With a throttle of 0 even two plays in one frame pass, because 0 < 0 is false.
  if (now - lastPlayed_[i] < ThrottleOf(cue)) return;
  lastPlayed_[i] = now;
  mgr->Play(ClipOf(cue), false, PlayTypeOf(cue), AudioMgr::AudioType::effect);
}

void AudioCues::MusicOn(bool on) {
  musicOn_.Value(on ? 1 : 0);
  // The loop keeps running under a muted category, so unmuting brings it back mid-phrase.
  if (AudioMgr* mgr = audio_.Get()) mgr->SetVoice(AudioMgr::AudioType::back, on ? 1.0f : 0.0f);
}

// The volume silences effects already sounding, while the test in Play stops new ones from
// starting.
void AudioCues::EffectsOn(bool on) {
  effectsOn_.Value(on ? 1 : 0);
  if (AudioMgr* mgr = audio_.Get()) mgr->SetVoice(AudioMgr::AudioType::effect, on ? 1.0f : 0.0f);
}

void AudioCues::OnEnable() { Listen(true); }

void AudioCues::OnDisable() { Listen(false); }

// The press listener is not part of Listen, so disabling the component leaves it in place and it
// has to be removed here.
void AudioCues::OnDestroy() {
  Listen(false);
  if (engine::EventSystem* events = watched_.Get()) events->onButtonClick().RemoveListener(buttonListener_);
  watched_ = nullptr;
}

void AudioCues::Update() { WatchButtons(); }

void AudioCues::Listen(bool on) {
  // The flag makes repeated calls harmless, such as OnDestroy after OnDisable, and keeps a handler
  // from being registered twice.
  if (on == listening_) return;
  listening_ = on;
  if (on) {
    EventDispatch::RegisterReceiver(EventConst::UpGameStatus, this, &AudioCues::OnStatus);
    EventDispatch::RegisterReceiver(EventConst::FoodEaten, this, &AudioCues::OnFoodEaten);
    EventDispatch::RegisterReceiver(EventConst::ShotFired, this, &AudioCues::OnShotFired);
    EventDispatch::RegisterReceiver(EventConst::ChildDestroyed, this, &AudioCues::OnChildDestroyed);
    EventDispatch::RegisterReceiver(EventConst::HostDestroyed, this, &AudioCues::OnHostDestroyed);
    EventDispatch::RegisterReceiver(EventConst::CountdownTick, this, &AudioCues::OnCountdownTick);
  } else {
    // This list must mirror the one above: an event missing here would keep calling a component
    // that is gone.
    EventDispatch::UnRegisterReceiver(EventConst::UpGameStatus, this, &AudioCues::OnStatus);
    EventDispatch::UnRegisterReceiver(EventConst::FoodEaten, this, &AudioCues::OnFoodEaten);
    EventDispatch::UnRegisterReceiver(EventConst::ShotFired, this, &AudioCues::OnShotFired);
    EventDispatch::UnRegisterReceiver(EventConst::ChildDestroyed, this, &AudioCues::OnChildDestroyed);
    EventDispatch::UnRegisterReceiver(EventConst::HostDestroyed, this, &AudioCues::OnHostDestroyed);
    EventDispatch::UnRegisterReceiver(EventConst::CountdownTick, this, &AudioCues::OnCountdownTick);
  }
}

// The event system can come after the cues (the UI root is built later) or be replaced: the
// press listener follows the current one.
void AudioCues::WatchButtons() {
  engine::EventSystem* current = engine::EventSystem::current();
  if (current == watched_.Get()) return;
  // The id belongs to the old event system, so it is used there before being overwritten below.
  if (engine::EventSystem* old = watched_.Get()) old->onButtonClick().RemoveListener(buttonListener_);
  watched_ = current;
  buttonListener_ = 0;
  if (current == nullptr) return;
  // The listener holds a Ref instead of a bare this, so a press that comes after the component is
  // gone finds null and plays nothing.
  engine::Ref<AudioCues> self(this);
  buttonListener_ = current->onButtonClick().AddListener([self](engine::Button&) {
    if (AudioCues* cues = self.Get()) cues->Play(Cue::Button);
  });
}

void AudioCues::OnStatus(Status status) {
  switch (status) {
    case Status::Hall: StartMusic(kHallMusic); break;
    case Status::Play: StartMusic(kMatchMusic); break;
    // The start button: the hall's music gives way while the camera moves in.
    case Status::Guid:
    // The match is decided: its music fades under the settle screen's stinger.
    case Status::OverLoading: StopMusic(); break;
    // Other statuses leave the music as it is.
    default: break;
  }
}

void AudioCues::StartMusic(const char* clip) {
  AudioMgr* mgr = audio_.Get();
  if (mgr == nullptr) return;
  // Returning to a phase whose music is still playing does not restart it. If the name matches but
  // the first voice has stopped, or there is none, the clip is started again.
  if (mgr->CurrBackMusic() == clip) {
    if (const auto* voices = mgr->GetAllAS(clip); voices && !voices->empty() && voices->front()->IsPlay()) return;
  }
  // The old music must be stopped before the new name is stored, because StopMusic fades whatever
  // clip the manager names as current.
  StopMusic();
  mgr->CurrBackMusic(clip);
  mgr->Play(clip, true, AudioMgr::PlayType::OnlyOne, AudioMgr::AudioType::back);
}

void AudioCues::StopMusic() {
  AudioMgr* mgr = audio_.Get();
  if (mgr == nullptr || mgr->CurrBackMusic().empty()) return;
  mgr->Stop(mgr->CurrBackMusic(), kMusicFade);
  // Clearing the name makes a second stop do nothing, and lets StartMusic start the same clip
  // again while its old voice is still fading.
  mgr->CurrBackMusic(std::string());
}

void AudioCues::OnFoodEaten(GameFeedback feedback) {
  if (feedback.player) Play(Cue::Food);
}

void AudioCues::OnShotFired(GameFeedback feedback) {
  if (feedback.player) Play(Cue::Shot);
}

void AudioCues::OnChildDestroyed(GameFeedback feedback) {
  // The player's own losses are heard even off screen; those of others need the position to be in
  // view.
  if (feedback.player || OnScreen(feedback.position)) Play(Cue::ChildDown);
}

// The fall of a host is heard wherever it happens, with no screen test.
void AudioCues::OnHostDestroyed(GameFeedback feedback) { Play(feedback.player ? Cue::PlayerDown : Cue::HostDown); }

void AudioCues::OnCountdownTick(int32_t) { Play(Cue::Tick); }

void PlayCue(AudioCues::Cue cue) {
  GameMain* main = GameMain::Ins();
  if (AudioCues* cues = main != nullptr ? main->AudioCues() : nullptr) cues->Play(cue);
}

bool AudioCues::OnScreen(const engine::Vector3& position) {
  GameMain* main = GameMain::Ins();
  ::SceneReflection* reflection = main != nullptr ? main->SceneReflection() : nullptr;
  engine::Camera* cam = reflection != nullptr ? reflection->Get<engine::Camera>("MCam") : nullptr;
  if (cam == nullptr) return true;
  const engine::Vector3 v = cam->WorldToViewportPoint(position);
  // Viewport coordinates run from 0 to 1 across the screen. The z test is needed because a point
  // behind the camera can also project into that square. Only the position counts, not the plane's
  // size: x = 1.02 is off screen even if a wing still shows.
  return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}
