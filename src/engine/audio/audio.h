// Audio: the engine's sound output over SDL2_mixer. It opens the mixer, decodes clips from the
// data folder, and plays them on channels: one channel per voice (taken and given back by the
// sound sources), plus a small pool for fire-and-forget shots.
//
// Without a sound device it says so in one info line and falls back to SDL's "dummy" driver;
// without even that it runs silent: nothing is heard, but channels still play for their clip's
// length on the wall clock, so voices are counted and tracked exactly as with a device. ALSA's
// own complaints during SDL's probe of a machine without a sound card are kept off stderr.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class Audio {
 public:
  // A fire-and-forget play: its channel and which play on that channel it was.
  struct ShotId {
    int32_t channel = -1;
    uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
  };

  // Channels kept for shots besides the voices' own.
  static constexpr int32_t kShotChannels = 8;

  // `dataDir`: the folder clip names are read from (the game's data folder).
  explicit Audio(std::string dataDir);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the mixer on SDL's configured driver, else on "dummy", else runs silent. SDL has one
  // mixer per process: while another Audio holds it, this one runs silent too (warned).
  void Open();
  // Runs without a mixer on purpose (headless runs that want no sound thread).
  void OpenSilent();
  // Halts everything and gives the mixer back. Channels stay handed out; clips loaded so far
  // no longer play (a new session may have another format).
  void Close();
  bool isOpen() const { return open_; }
  // A mixer is open: on a real device or on the dummy driver.
  bool audible() const { return audible_; }
  // The SDL audio driver in use; empty when silent.
  const std::string& driver() const { return driver_; }
  const std::string& dataDir() const { return dataDir_; }

  // Output frames the process's open mixer has produced since it opened (what a capturing
  // driver such as SDL's "disk" has written), or -1 while no mixer is open.
  static int64_t MixedFrames();

  // The clip of `name` under the data folder, tried as is, then with .wav and .ogg, decoded
  // now. Null, with one warning per name, when the name is unsafe (absolute, ".."), the file
  // is missing or it does not decode; also when the audio is not open.
  std::shared_ptr<AudioClip> LoadClip(const std::string& name);

  // A voice channel for one sound source; released channels are handed out again first.
  int32_t AcquireChannel();
  void ReleaseChannel(int32_t channel);
  // Voice channels created so far (handed out or free), shots' pool not counted.
  int32_t channelCount() const { return static_cast<int32_t>(channels_.size()); }

  // Plays `clip` on a voice channel from its start (restarting what it played), looping or
  // once. False (logged) for an unknown channel, a null clip or one of another session.
  bool Play(int32_t channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
  void Stop(int32_t channel);
  bool IsPlaying(int32_t channel) const;
  // Volumes are clamped to [0, 1]; NaN counts as 0.
  void SetVolume(int32_t channel, float volume);
  float Volume(int32_t channel) const;

  // Plays `clip` once on a free shot channel; an empty id when none is free (the shot is
  // dropped), the clip cannot play, or the run is silent (silent runs keep no shots).
  ShotId PlayShot(const std::shared_ptr<AudioClip>& clip, float volume);
  bool IsPlaying(ShotId shot) const;
  void SetVolume(ShotId shot, float volume);
  void Stop(ShotId shot);

  static float ClampVolume(float volume);

 private:
  using WallClock = std::chrono::steady_clock;

  struct Channel {
    std::shared_ptr<AudioClip> clip;  // held while it may play
    float volume = 1;
    bool loop = false;
    bool inUse = false;
    // Silent runs: playing from `start` for the clip's length (or until stopped when looping).
    bool silentPlaying = false;
    WallClock::time_point silentEnd;
  };

  bool OpenMixer();
  void WarnOnce(const std::string& key, const std::string& message);
  bool Playable(const std::shared_ptr<AudioClip>& clip, const char* what);
  bool ValidChannel(int32_t channel) const { return channel >= 0 && channel < channelCount(); }
  bool ShotLive(ShotId shot) const;
  void ResizeMixer();

  std::string dataDir_;
  bool open_ = false;
  bool audible_ = false;
  bool subsystemStarted_ = false;
  std::string driver_;
  uint64_t session_ = 0;
  std::vector<Channel> channels_;
  std::vector<int32_t> freeChannels_;
  // Per mixer channel: a count of plays, so an old shot id never answers for a newer play.
  std::vector<uint64_t> playSerial_;
  std::vector<std::shared_ptr<AudioClip>> shotClips_;  // per mixer channel, held while it may play
  std::unordered_set<std::string> warned_;
  // Silent runs: each clip's length as read from its file, so a clip dropped while unused and
  // asked for again is not looked up and read again (emptied when the audio closes).
  std::unordered_map<std::string, float> silentLengths_;
};

}  // namespace engine
