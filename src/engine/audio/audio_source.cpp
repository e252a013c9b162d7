// AudioSource over the engine's Audio channels.
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/platform/log.h"

namespace engine {

// Forwards a scene object's sound calls to the shared Audio, holding one voice channel and a list
// of the shots it started. Play takes the channel on first use and keeps it until destruction;
// PlayOneShot records each accepted shot so that later volume changes and Stop can reach it.
// Without an Audio nothing is played.
AudioSource::AudioSource(std::shared_ptr<Audio> audio) : audio_(std::move(audio)) {}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), audio_(other.audio_), clip_(other.clip_), loop_(other.loop_), volume_(other.volume_) {}

AudioSource::~AudioSource() {
  if (audio_ && channel_ >= 0) {
    Stop();
    // Released after the stop, because a released channel is the first to be handed out again and
    // may go to another source.
    audio_->ReleaseChannel(channel_);
  }
}

void AudioSource::volume(float value) {
  volume_ = Audio::ClampVolume(value);
  if (!audio_) return;
  if (channel_ >= 0) audio_->SetVolume(channel_, volume_);
  // Each shot keeps its own scale: at volume 0.5 a shot scaled by 0.4 plays at 0.2.
  for (const Shot& s : shots_) audio_->SetVolume(s.id, volume_ * s.volumeScale);
}

void AudioSource::Play() {
  if (!audio_) return;
  if (!clip_) {
    Log::Warning("AudioSource on \"" + name() + "\": play without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + name() + "\": cannot play while disabled");
    return;
  }
  if (channel_ < 0) channel_ = audio_->AcquireChannel();
  audio_->Play(channel_, clip_, volume_, loop_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
  if (!audio_ || !shot) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + name() + "\": cannot play while disabled");
    return;
  }
  // Drops finished shots before adding one, so the list does not grow with every shot played.
  PruneShots();
  const float scale = Audio::ClampVolume(volumeScale);
  if (Audio::ShotId id = audio_->PlayShot(shot, volume_ * scale)) shots_.push_back(Shot{id, scale});
}

void AudioSource::Stop() {
  if (!audio_) return;
  if (channel_ >= 0) audio_->Stop(channel_);
  for (const Shot& s : shots_) audio_->Stop(s.id);
  shots_.clear();
}

bool AudioSource::isPlaying() const { return audio_ && channel_ >= 0 && audio_->IsPlaying(channel_); }

int32_t AudioSource::shotsPlaying() const {
  if (!audio_) return 0;
  return static_cast<int32_t>(
      std::count_if(shots_.begin(), shots_.end(), [this](const Shot& s) { return audio_->IsPlaying(s.id); }));
}

void AudioSource::PruneShots() {
  std::erase_if(shots_, [this](const Shot& s) { return !audio_->IsPlaying(s.id); });
}

}  // namespace engine
