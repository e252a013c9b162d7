// AudioCues: what the game sounds like. It listens to the match's feedback events (food eaten,
// shots, planes and hosts destroyed, the last seconds of the clock) and to the status changes
// (the hall's and the match's music), hears every button press of the UI, and takes the cues
// the screens play themselves (coins landing, a level-up, the settle stingers); each cue is one
// AudioMgr play of a clip in data/audio. Music and effects can each be muted; the choice is
// stored ("MusicOn", "EffectsOn") and applies at once, as the category's volume.
//
//   AudioCues* cues = gameObject().AddComponent<AudioCues>();
//   cues->Init(audioMgr);
//   cues->Play(AudioCues::Cue::Coin);
//   cues->MusicOn(false);
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"
#include "framework/event/game_feedback.h"
#include "game/data/sb_game_status.h"
#include "storage/prefs_storage.h"
#include "storage/s_values.h"

namespace engine {
class Button;
class EventSystem;
}  // namespace engine
namespace OrvBasic::Common {
class AudioMgr;
}

class AudioCues final : public engine::Component {
 public:
  enum class Cue : int32_t {
    Button,
    Food,
    Shot,
    ChildDown,
    HostDown,
    PlayerDown,
    Coin,
    LevelUp,
    Victory,
    Defeat,
    Tick,
    kCount
  };
  static constexpr const char* kHallMusic = "audio/music_hall";
  static constexpr const char* kMatchMusic = "audio/music_match";
  // Seconds the music of the phase left behind takes to fade out.
  static constexpr float kMusicFade = 0.6f;

  // The clip a cue plays.
  static const char* ClipOf(Cue cue);
  // The least game time between two plays of the cue; 0 for cues that are never throttled.
  static float ThrottleOf(Cue cue);

  AudioCues() = default;
  AudioCues(const AudioCues&) = delete;

  // Binds the manager the cues play through and reads the stored mutes, applying them.
  void Init(OrvBasic::Common::AudioMgr* audio);

  // Plays the cue unless effects are muted or it is throttled (it played less than its
  // throttle ago).
  void Play(Cue cue);

  bool MusicOn() const { return musicOn_.Value() != 0; }
  void MusicOn(bool on);
  bool EffectsOn() const { return effectsOn_.Value() != 0; }
  void EffectsOn(bool on);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Listen(bool on);
  void WatchButtons();
  void OnStatus(SBGameStatus::GameStatus status);
  void OnFoodEaten(GameFeedback feedback);
  void OnShotFired(GameFeedback feedback);
  void OnChildDestroyed(GameFeedback feedback);
  void OnHostDestroyed(GameFeedback feedback);
  void OnCountdownTick(int32_t secondsLeft);
  // The music of a phase: starts it, fading out the other one.
  void StartMusic(const char* clip);
  void StopMusic();
  // On the main camera's screen (or no camera to ask): a player hears what it can see.
  static bool OnScreen(const engine::Vector3& position);

  engine::Ref<OrvBasic::Common::AudioMgr> audio_;
  OrvBasic::Common::PrefsStorage prefs_;
  OrvBasic::Common::SInt musicOn_;
  OrvBasic::Common::SInt effectsOn_;
  std::array<double, static_cast<size_t>(Cue::kCount)> lastPlayed_{};
  engine::Ref<engine::EventSystem> watched_;
  engine::UIEvent<engine::Button&>::ListenerId buttonListener_ = 0;
  bool listening_ = false;
};

// Plays `cue` through the running game's cues (nothing without a game): for the screens.
void PlayCue(AudioCues::Cue cue);
