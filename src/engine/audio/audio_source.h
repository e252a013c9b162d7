// AudioSource: a sound source on a scene object: one clip on a voice channel of its own, played
// once or looping at its volume, plus fire-and-forget shots layered over it. It stops when its
// object is disabled or destroyed, and gives its channel back when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  explicit AudioSource(std::shared_ptr<Audio> audio);
  // A copy keeps the clip and the settings; it does not play, and takes its own channel.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void clip(std::shared_ptr<AudioClip> value) { clip_ = std::move(value); }
  bool loop() const { return loop_; }
  void loop(bool value) { loop_ = value; }
  float volume() const { return volume_; }
  // Clamped to [0, 1] (NaN counts as 0); applies at once to the clip and the shots playing.
  void volume(float value);

  // Plays the clip from its start, restarting it when it plays. Nothing (a warning) without a
  // clip or while the source is disabled.
  void Play();
  // Plays `shot` once over whatever this source plays, at volume * `volumeScale`. Shots do not
  // count as playing, and end with Stop.
  void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1);
  // Ends the clip and every shot.
  void Stop();
  // The clip is playing (shots aside).
  bool isPlaying() const;
  // Shots still sounding.
  int32_t shotsPlaying() const;
  // The voice channel; -1 until the first play.
  int32_t channel() const { return channel_; }

  void OnDisable() override { Stop(); }

 private:
  struct Shot {
    Audio::ShotId id;
    float volumeScale;
  };
  void PruneShots();

  std::shared_ptr<Audio> audio_;
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  int32_t channel_ = -1;
  std::vector<Shot> shots_;
};

}  // namespace engine
