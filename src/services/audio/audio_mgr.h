// AudioMgr: plays sound clips by name. Each clip is loaded once and kept while a voice uses
// it; voices (sound sources on the manager's own scene object) are pooled, idle ones reused in
// creation order before a new one is made; each audio category has one volume that applies
// to every voice of that category.
//
//   AudioMgr* audio = AudioMgr::Create(&engine.assets());
//   audio->Play("audio/music_hall", true, AudioMgr::PlayType::OnlyOne, AudioMgr::AudioType::back);
//   audio->SetVoice(AudioMgr::AudioType::effect, 0.5f);
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Assets;
}

namespace OrvBasic::Common {

class AudioMgr : public engine::Component {
 public:
  enum class PlayType : int32_t {
    OnlyOne = 0,  // a clip has at most one voice: playing it again restarts it
    NoLimit = 1,  // every play takes a voice of its own
    OnShot = 2,   // fire and forget, layered over what the voice plays
  };
  enum class AudioType : int32_t { back = 0, effect = 1 };

  // One voice.
  class MAudioSource {
   public:
    std::string clipName;  // the clip it last played
    AudioType aType = AudioType::effect;
    engine::Ref<engine::AudioSource> mAS;
    bool IsPlay() const { return mAS && mAS->isPlaying(); }
  };

  // What the manager was asked, as called: a play or a stop.
  struct Request {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    std::string name;
    bool loop = false;  // plays
    PlayType type = PlayType::OnlyOne;
    AudioType aType = AudioType::effect;
    float fadeout = 0;  // stops
  };

  AudioMgr() = default;
  // One manager per run: copying the object that holds it copies no manager.
  AudioMgr(const AudioMgr&) = delete;

  // Log channel of "no audio:" (bit 31).
  static constexpr uint32_t kLogChannel = 0x80000000u;

  // A scene object "AudioMgr" (kept across scene clears) with a new manager on it, playing
  // through an audio service of its own (opened now) or through `audio` when given.
  static AudioMgr* Create(engine::Assets* assets, std::shared_ptr<engine::Audio> audio = nullptr);
  // Replaces the asset loader only.
  void Init(engine::Assets* assets) { this->assets = assets; }

  const std::string& CurrBackMusic() const { return currBackMusic_; }
  void CurrBackMusic(std::string value) { currBackMusic_ = std::move(value); }

  // Plays the clip at asset path `name` (under the data folder). A missing clip logs
  // "no audio:" + name on kLogChannel and plays nothing.
  void Play(const std::string& name, bool loop, PlayType type, AudioType aType);
  // Every playing voice of `name` fades to silence over `Fadeout` seconds and then stops; at
  // once for 0 or less. A clip that never played: nothing.
  void Stop(const std::string& name, float Fadeout);
  // The category's volume; 1 for one never set (and kept).
  float GetVoice(AudioType type);
  // Stores the category's volume and applies it at once to its playing voices; the others
  // take it when next used. A volume outside [0, 1] is clamped (warned); NaN is refused.
  void SetVoice(AudioType type, float v);
  // The loaded clip, loading and keeping it on first use; null when it is missing.
  std::shared_ptr<engine::AudioClip> GetAC(const std::string& name);
  // Picks the voice for playing `name`, reusing an idle one or making one.
  MAudioSource* GetAS(const std::string& name, PlayType type, AudioType aType);
  // The clip's voices, or null; valid until the next play, ClearNoUse or DestroyAll.
  const std::vector<MAudioSource*>* GetAllAS(const std::string& name) const;
  // Forgets every voice that is not playing; clips left without voices are released.
  void ClearNoUse();
  // Releases every clip, empties every table and destroys the manager's object.
  void DestroyAll();

  // Told of every Play and Stop before it is carried out (none by default): the recording seam
  // of tests and the debug overlay.
  std::function<void(const Request&)> observer;

  // Bookkeeping for tests and the debug overlay.
  size_t voiceCount() const { return asList.size(); }
  size_t loadedClipCount() const { return audioDic.size(); }
  engine::Audio& audio() const { return *audio_; }

  void OnDestroy() override;

 private:
  static void Erase(std::vector<MAudioSource*>& list, const MAudioSource* voice);
  // Forgets `clip` when it no longer has voices.
  void DropClipIfUnused(const std::string& clip);
  void ApplyVolume(MAudioSource& voice);
  void KillFade(MAudioSource& voice);

  std::string currBackMusic_;
  std::map<AudioType, float> voiceDic;
  std::unordered_map<std::string, std::vector<MAudioSource*>> asDic;
  std::unordered_map<std::string, AudioType> name2Type;
  std::map<AudioType, std::vector<MAudioSource*>> audioTypeDic;
  std::vector<std::unique_ptr<MAudioSource>> asList;  // every voice, in creation order
  // Clip name to the loaded clip; the shared clip is also the handle that keeps it in memory.
  std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> audioDic;
  engine::Assets* assets = nullptr;
  std::shared_ptr<engine::Audio> audio_;
};

}  // namespace OrvBasic::Common
