// AudioClip: one decoded sound, shared by the voices that play it. It is freed when the last
// holder lets go; a clip freed while it plays is halted first by the mixer.
#pragma once

#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The name it was loaded by.
  const std::string& name() const { return name_; }
  // Seconds of sound.
  float length() const { return length_; }

 private:
  friend class Audio;
  AudioClip(std::string name, float length, Mix_Chunk* chunk, uint64_t session)
      : name_(std::move(name)), length_(length), chunk_(chunk), session_(session) {}

  std::string name_;
  float length_ = 0;
  Mix_Chunk* chunk_ = nullptr;  // none when decoded for a silent run
  // The mixer session the samples were converted for: a clip plays only in that session,
  // since another session may have another output format.
  uint64_t session_ = 0;
};

}  // namespace engine
