// Audio in the browser: Web Audio through the page's bridge (skyhull_web.js). Browsers start
// sound only after a touch, click or key, and decode clips (WAV, Ogg Vorbis) asynchronously, so
// the channels keep their own time: a play lasts its clip's length on the wall clock (or until
// stopped when looping) whether or not it is heard yet, and voices and shots are counted and
// tracked exactly as on the desktop's mixer. The clip's length is read from its file header.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/assets/resource_folder.h"
#include "engine/audio/audio.h"
#include "engine/platform/log.h"

extern "C" {
int skyhull_audio_clip(const char* name, const uint8_t* bytes, int size);
void skyhull_audio_free_clip(int id);
void skyhull_audio_play(int channel, int clip, double volume, int loop);
void skyhull_audio_stop(int channel);
void skyhull_audio_volume(int channel, double volume);
void skyhull_audio_stop_all();
}

struct Mix_Chunk {
  int bridgeId = -1;
};

namespace engine {

namespace {

uint64_t g_nextSession = 1;

// When each shot channel's play ends, per Audio (the class keeps no field for it on this target).
std::unordered_map<const Audio*, std::vector<std::chrono::steady_clock::time_point>>& ShotEnds() {
  static std::unordered_map<const Audio*, std::vector<std::chrono::steady_clock::time_point>> ends;
  return ends;
}

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Seconds of a RIFF WAVE file, or a negative number when it is not one.
double WavSeconds(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return -1;
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le32(&b[at + 4]);
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= b.size()) {
      byteRate = Le32(&b[at + 8 + 8]);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      if (byteRate == 0) return -1;
      const size_t available = std::min<size_t>(size, b.size() - at - 8);
      return static_cast<double>(available) / byteRate;
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

// Seconds of an Ogg Vorbis file (the last page's granule position over the sample rate of the
// identification header), or a negative number when it is not one.
double OggSeconds(const std::vector<uint8_t>& b) {
  if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) return -1;
  const uint8_t segments = b[26];
  const size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) return -1;
  const uint32_t rate = Le32(&b[packet + 12]);
  if (rate == 0) return -1;
  for (size_t at = b.size() - 14; at-- > 0;) {
    if (std::memcmp(&b[at], "OggS", 4) != 0) continue;
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | b[at + 6 + static_cast<size_t>(i)];
    if (granule == ~uint64_t{0}) continue;
    return static_cast<double>(granule) / rate;
  }
  return -1;
}

}  // namespace

AudioClip::~AudioClip() {
  if (chunk_) {
    skyhull_audio_free_clip(chunk_->bridgeId);
    delete chunk_;
  }
}

Audio::Audio(std::string dataDir) : dataDir_(std::move(dataDir)) {}

Audio::~Audio() {
  Close();
  ShotEnds().erase(this);
}

float Audio::ClampVolume(float volume) {
  if (std::isnan(volume)) return 0;
  return volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void Audio::Open() {
  if (open_) return;
  open_ = true;
  audible_ = true;
  driver_ = "webaudio";
  session_ = g_nextSession++;
  ResizeMixer();
}

void Audio::OpenSilent() {
  if (open_) return;
  open_ = true;
  session_ = g_nextSession++;
}

bool Audio::OpenMixer() { return true; }

void Audio::Close() {
  if (!open_) return;
  for (Channel& c : channels_) {
    c.clip.reset();
    c.silentPlaying = false;
  }
  if (audible_) skyhull_audio_stop_all();
  shotClips_.clear();
  audible_ = false;
  open_ = false;
  driver_.clear();
}

void Audio::WarnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) Log::Warning(message);
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& name) {
  if (!open_) {
    WarnOnce("closed:" + name, "Audio: cannot load \"" + name + "\": the audio is not open");
    return nullptr;
  }
  if (name.empty() || !ResourceFolder::IsSafeName(name)) {
    WarnOnce(name, "Audio: refused clip name \"" + name + "\"");
    return nullptr;
  }
  std::string path;
  for (const char* ext : {"", ".wav", ".ogg"}) {
    std::error_code ec;
    const std::string candidate = dataDir_ + "/" + name + ext;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      path = candidate;
      break;
    }
  }
  if (path.empty()) {
    WarnOnce(name, "Audio: no clip \"" + name + "\" in " + dataDir_);
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  double seconds = WavSeconds(bytes);
  if (seconds < 0) seconds = OggSeconds(bytes);
  if (seconds < 0) {
    WarnOnce(name, "Audio: clip \"" + name + "\" does not decode: neither WAV nor Ogg Vorbis");
    return nullptr;
  }
  Mix_Chunk* chunk = nullptr;
  if (audible_) {
    chunk = new Mix_Chunk;
    chunk->bridgeId = skyhull_audio_clip(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }
  return std::shared_ptr<AudioClip>(new AudioClip(name, static_cast<float>(seconds), chunk, session_));
}

// Channels [0, voices) are the voices', the kShotChannels after them the shots'.
void Audio::ResizeMixer() {
  const int32_t total = channelCount() + kShotChannels;
  playSerial_.resize(static_cast<size_t>(total), 0);
  shotClips_.resize(static_cast<size_t>(total));
}

int32_t Audio::AcquireChannel() {
  if (!freeChannels_.empty()) {
    const int32_t c = freeChannels_.back();
    freeChannels_.pop_back();
    channels_[c].inUse = true;
    return c;
  }
  const int32_t c = channelCount();
  if (audible_ && c < static_cast<int32_t>(playSerial_.size())) {
    // The new voice channel was the first shot channel: whatever shot it played ends here.
    skyhull_audio_stop(c);
    ++playSerial_[c];
    shotClips_[c].reset();
  }
  channels_.push_back(Channel{});
  channels_.back().inUse = true;
  ResizeMixer();
  return c;
}

void Audio::ReleaseChannel(int32_t channel) {
  if (!ValidChannel(channel) || !channels_[channel].inUse) return;
  Stop(channel);
  channels_[channel] = Channel{};
  freeChannels_.push_back(channel);
}

bool Audio::Playable(const std::shared_ptr<AudioClip>& clip, const char* what) {
  if (!open_) return false;
  if (!clip) {
    Log::Warning(std::string("Audio: ") + what + " without a clip");
    return false;
  }
  if (clip->session_ != session_ || (audible_ && !clip->chunk_)) {
    WarnOnce("session:" + clip->name(), "Audio: clip \"" + clip->name() + "\" was loaded for another mixer session");
    return false;
  }
  return true;
}

bool Audio::Play(int32_t channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!ValidChannel(channel)) {
    Log::Warning("Audio: play on unknown channel " + std::to_string(channel));
    return false;
  }
  if (!Playable(clip, "play")) return false;
  Channel& c = channels_[channel];
  c.clip = clip;
  c.loop = loop;
  c.volume = ClampVolume(volume);
  c.silentPlaying = true;
  c.silentEnd = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(
                                       std::chrono::duration<double>(clip->length()));
  if (audible_) {
    ++playSerial_[channel];
    skyhull_audio_play(channel, clip->chunk_->bridgeId, c.volume, loop ? 1 : 0);
  }
  return true;
}

void Audio::Stop(int32_t channel) {
  if (!ValidChannel(channel)) return;
  channels_[channel].silentPlaying = false;
  if (audible_) skyhull_audio_stop(channel);
}

bool Audio::IsPlaying(int32_t channel) const {
  if (!ValidChannel(channel) || !open_) return false;
  const Channel& c = channels_[channel];
  return c.silentPlaying && (c.loop || WallClock::now() < c.silentEnd);
}

void Audio::SetVolume(int32_t channel, float volume) {
  if (!ValidChannel(channel)) return;
  channels_[channel].volume = ClampVolume(volume);
  if (audible_) skyhull_audio_volume(channel, channels_[channel].volume);
}

float Audio::Volume(int32_t channel) const {
  if (!ValidChannel(channel)) return 0;
  return channels_[channel].volume;
}

// Shots keep their end times in the shot channels' Channel records, past the voices'.
Audio::ShotId Audio::PlayShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!Playable(clip, "shot") || !audible_) return {};
  auto& ends = ShotEnds()[this];
  ends.resize(playSerial_.size());
  const auto now = WallClock::now();
  int32_t played = -1;
  for (int32_t c = channelCount(); c < static_cast<int32_t>(playSerial_.size()); ++c) {
    if (!shotClips_[c] || now >= ends[c]) {
      played = c;
      break;
    }
  }
  if (played < 0) {
    Log::Debug("Audio: shot \"" + clip->name() + "\" dropped: every shot channel is busy");
    return {};
  }
  ends[played] = now + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(clip->length()));
  shotClips_[played] = clip;
  skyhull_audio_play(played, clip->chunk_->bridgeId, ClampVolume(volume), 0);
  return ShotId{played, ++playSerial_[played]};
}

bool Audio::ShotLive(ShotId shot) const {
  return audible_ && shot.channel >= channelCount() && shot.channel < static_cast<int32_t>(playSerial_.size()) &&
         playSerial_[shot.channel] == shot.serial && shotClips_[shot.channel] != nullptr;
}

bool Audio::IsPlaying(ShotId shot) const {
  if (!ShotLive(shot)) return false;
  const auto& ends = ShotEnds()[this];
  return static_cast<size_t>(shot.channel) < ends.size() && WallClock::now() < ends[shot.channel];
}

void Audio::SetVolume(ShotId shot, float volume) {
  if (ShotLive(shot)) skyhull_audio_volume(shot.channel, ClampVolume(volume));
}

void Audio::Stop(ShotId shot) {
  if (ShotLive(shot)) {
    skyhull_audio_stop(shot.channel);
    shotClips_[shot.channel].reset();
  }
}

}  // namespace engine
