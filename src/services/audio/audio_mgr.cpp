// AudioMgr: clip cache, voice pool, category volumes and fades.
#include "services/audio/audio_mgr.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "framework/common/xdebug.h"

namespace OrvBasic::Common {

namespace {

// Serves the warnings in SetVoice only; a value cast from outside the enum falls past the switch
// and reads "unknown".
const char* CategoryName(AudioMgr::AudioType type) {
  switch (type) {
    case AudioMgr::AudioType::back: return "back";
    case AudioMgr::AudioType::effect: return "effect";
  }
  return "unknown";
}

}  // namespace

// Each call builds another scene object and manager. A service passed in may already be open and
// shared, so it is opened only when it is not.
AudioMgr* AudioMgr::Create(engine::Assets* assets, std::shared_ptr<engine::Audio> audio) {
  engine::Engine& engine = engine::Engine::Get();
  if (!audio) {
    const std::string& dataDir = engine.options().dataDir;
    audio = std::make_shared<engine::Audio>(dataDir.empty() ? std::string("data") : dataDir);
  }
  if (!audio->isOpen()) audio->Open();
  engine::SceneObject* go = engine.scene().CreateObject("AudioMgr");
  // A manager for the whole run: a scene clear between matches must not take the voices.
  engine.scene().DontDestroyOnLoad(go);
  auto* mgr = go->AddComponent<AudioMgr>();
  // Set before the manager is handed out, because GetAC loads through audio_ and GetAS passes it
  // to each source it adds.
  mgr->audio_ = std::move(audio);
  mgr->Init(assets);
  return mgr;
}

void AudioMgr::Play(const std::string& name, bool loop, PlayType type, AudioType aType) {
  if (observer) observer(Request{Request::Kind::Play, name, loop, type, aType, 0});
  name2Type[name] = aType;
  std::shared_ptr<engine::AudioClip> clip = GetAC(name);
  if (!clip) {
    XDebug::LogError("no audio:" + name, kLogChannel);
    return;
  }
  MAudioSource* voice = GetAS(name, type, aType);
  if (!voice || !voice->mAS) return;
  voice->mAS->clip(clip);
  voice->mAS->loop(loop);
  if (type == PlayType::OnShot) {
    voice->mAS->PlayOneShot(clip);
  } else {
    voice->mAS->Play();
  }
}

void AudioMgr::Stop(const std::string& name, float Fadeout) {
  if (observer) observer(Request{Request::Kind::Stop, name, false, PlayType::OnlyOne, AudioType::back, Fadeout});
  auto it = asDic.find(name);
  if (it == asDic.end()) return;
  for (MAudioSource* voice : it->second) {
    if (!voice->IsPlay()) continue;
    KillFade(*voice);
    engine::AudioSource* source = voice->mAS.Get();
    if (!(Fadeout > 0)) {  // NaN included
      source->Stop();
      continue;
    }
    engine::Ref<engine::AudioSource> ref = source;
    engine::Tween::To<float>([ref] { return ref ? ref->volume() : 0.0f; },
                             [ref](float v) {
                               if (ref) ref->volume(v);
                             },
                             0.0f, Fadeout)
        .SetEase(engine::Ease::Linear)
        .SetId(engine::TweenId(source->id()))
        .SetLink(*source)
        .OnComplete([ref] {
          if (ref) ref->Stop();
        });
  }
}

// try_emplace inserts 1 only when the category has no entry, so a stored volume is never
// overwritten.
float AudioMgr::GetVoice(AudioType type) { return voiceDic.try_emplace(type, 1.0f).first->second; }

void AudioMgr::SetVoice(AudioType type, float v) {
  // NaN must be caught first: both range comparisons below are false for it, so it would be stored
  // as a valid volume.
  if (std::isnan(v)) {
    engine::Log::Warning(std::string("AudioMgr: volume NaN for ") + CategoryName(type) + " refused");
    return;
  }
  if (v < 0 || v > 1) {
    const float clamped = engine::Audio::ClampVolume(v);
    engine::Log::Warning(std::string("AudioMgr: volume ") + std::to_string(v) + " for " + CategoryName(type) +
                         " is outside [0, 1]; " + std::to_string(clamped) + " is used");
    v = clamped;
  }
  // Stored even when no voice of the category exists yet; ApplyVolume reads it when GetAS hands
  // one out.
  voiceDic[type] = v;
  auto it = audioTypeDic.find(type);
  if (it == audioTypeDic.end()) return;
  // A voice fading out keeps fading: the fade owns its volume until it stops it.
  for (MAudioSource* voice : it->second)
    if (voice->IsPlay()) ApplyVolume(*voice);
}

// Only successful loads are cached, so a missing clip is looked up again on the next request.
std::shared_ptr<engine::AudioClip> AudioMgr::GetAC(const std::string& name) {
  if (auto it = audioDic.find(name); it != audioDic.end()) return it->second;
  std::shared_ptr<engine::AudioClip> clip = audio_ ? audio_->LoadClip(name) : nullptr;
  if (clip) audioDic[name] = clip;
  return clip;
}

// Only OnlyOne looks for a voice the clip already has; NoLimit and OnShot both go straight to the
// pool. The returned voice is listed under its clip and its category, has a source and carries no
// running fade.
AudioMgr::MAudioSource* AudioMgr::GetAS(const std::string& name, PlayType type, AudioType aType) {
  if (type == PlayType::OnlyOne) {
    auto it = asDic.find(name);
    if (it != asDic.end() && !it->second.empty()) {
      // If earlier plays gave the clip several voices, the one listed first is reused and the rest
      // play on.
      MAudioSource* voice = it->second.front();
      if (!voice->mAS) voice->mAS = gameObject().AddComponent<engine::AudioSource>(audio_);
      // The fade goes before the volume is set, otherwise its next step would pull the restarted
      // clip back towards silence.
      KillFade(*voice);
      ApplyVolume(*voice);
      return voice;
    }
  }
  MAudioSource* voice = nullptr;
  // The first idle voice in creation order wins: with voices 0 and 2 playing and 1 and 3 idle,
  // voice 1 is taken.
  for (const auto& v : asList) {
    if (!v->IsPlay()) {
      voice = v.get();
      break;
    }
  }
  if (voice) {
    const std::string previous = voice->clipName;
    // Leaves both old lists before joining the new ones; otherwise Stop on the previous clip would
    // also silence the new sound.
    if (auto it = asDic.find(previous); it != asDic.end()) Erase(it->second, voice);
    if (auto it = audioTypeDic.find(voice->aType); it != audioTypeDic.end()) Erase(it->second, voice);
    // When the name is unchanged, its list may be empty at this point, and dropping the clip would
    // evict the one Play has just fetched.
    if (previous != name) DropClipIfUnused(previous);
    KillFade(*voice);
  } else {
    asList.push_back(std::make_unique<MAudioSource>());
    voice = asList.back().get();
  }
  // A source destroyed from outside is replaced, so the voice stays usable.
  if (!voice->mAS) voice->mAS = gameObject().AddComponent<engine::AudioSource>(audio_);
  voice->clipName = name;
  voice->aType = aType;
  asDic[name].push_back(voice);
  audioTypeDic[aType].push_back(voice);
  ApplyVolume(*voice);
  return voice;
}

const std::vector<AudioMgr::MAudioSource*>* AudioMgr::GetAllAS(const std::string& name) const {
  auto it = asDic.find(name);
  return it == asDic.end() ? nullptr : &it->second;
}

// Playing voices move to a new list in their old order. Only the owning pointers move, so the raw
// pointers in asDic and audioTypeDic stay valid.
void AudioMgr::ClearNoUse() {
  std::vector<std::unique_ptr<MAudioSource>> kept;
  for (auto& voice : asList) {
    if (voice->IsPlay()) {
      kept.push_back(std::move(voice));
      continue;
    }
    // The raw pointers must leave both tables here, since replacing asList below frees the idle
    // voices.
    if (auto it = asDic.find(voice->clipName); it != asDic.end()) Erase(it->second, voice.get());
    if (auto it = audioTypeDic.find(voice->aType); it != audioTypeDic.end()) Erase(it->second, voice.get());
    if (engine::AudioSource* source = voice->mAS.Get()) gameObject().scene().Destroy(source);
  }
  asList = std::move(kept);
  // Names are copied first because DropClipIfUnused erases from audioDic, which would invalidate
  // the iteration. Going through every clip also releases those loaded by GetAC that never got a
  // voice.
  std::vector<std::string> clips;
  for (const auto& [clip, _] : audioDic) clips.push_back(clip);
  for (const std::string& clip : clips) DropClipIfUnused(clip);
}

// Category volumes are forgotten too. The object is destroyed last because this manager is a
// component on it.
void AudioMgr::DestroyAll() {
  for (const auto& voice : asList)
    if (voice->mAS) voice->mAS->Stop();
  voiceDic.clear();
  asDic.clear();
  name2Type.clear();
  audioTypeDic.clear();
  asList.clear();
  audioDic.clear();
  gameObject().scene().Destroy(&gameObject());
}

// Covers the object being destroyed without DestroyAll; the tables of raw pointers are emptied
// before the voices they point to.
void AudioMgr::OnDestroy() {
  asDic.clear();
  audioTypeDic.clear();
  asList.clear();
  audioDic.clear();
}

void AudioMgr::Erase(std::vector<MAudioSource*>& list, const MAudioSource* voice) {
  list.erase(std::remove(list.begin(), list.end(), voice), list.end());
}

// A clip counts as used while its asDic list has a voice, playing or idle, so an idle voice keeps
// its clip loaded until it is reused or cleared.
void AudioMgr::DropClipIfUnused(const std::string& clip) {
  auto it = asDic.find(clip);
  if (it != asDic.end() && !it->second.empty()) return;
  if (it != asDic.end()) asDic.erase(it);
  audioDic.erase(clip);
}

void AudioMgr::ApplyVolume(MAudioSource& voice) {
  if (voice.mAS) voice.mAS->volume(GetVoice(voice.aType));
}

// Does nothing when there is no current tween system or the source is gone, since the fade's id
// comes from the source.
void AudioMgr::KillFade(MAudioSource& voice) {
  if (engine::Tweens* tweens = engine::Tweens::Current(); tweens && voice.mAS)
    tweens->Kill(engine::TweenId(voice.mAS->id()));
}

}  // namespace OrvBasic::Common
