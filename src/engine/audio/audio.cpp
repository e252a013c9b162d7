// The mixer behind Audio: opening with its fallbacks, clip decoding, voice and shot channels,
// and the wall-clock bookkeeping of silent runs.
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/assets/resource_folder.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// SDL has one mixer per process; the Audio holding it, if any.
Audio* g_mixerOwner = nullptr;
// Each opening, audible or silent, takes the next number. Clips are stamped with it at load, and
// Playable refuses a clip from another session.
uint64_t g_nextSession = 1;

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;

int MixVolume(float volume) { return static_cast<int>(std::lround(Audio::ClampVolume(volume) * MIX_MAX_VOLUME)); }

// A frame is one sample for every channel. For 176400 bytes of 16-bit stereo at 44100 Hz, a frame
// is 4 bytes, so there are 44100 frames and the result is 1 second. A spec that would divide by
// zero gives 0.
float BytesToSeconds(uint32_t bytes, int frequency, SDL_AudioFormat format, int channels) {
  const int frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (frequency <= 0 || frameBytes <= 0) return 0;
  return static_cast<float>(static_cast<double>(bytes) / frameBytes / frequency);
}

// Frames the open mixer has produced, counted on the audio thread after each mix; the bytes of
// one output frame.
std::atomic<int64_t> g_mixedFrames{0};
int g_frameBytes = 4;

void CountMixedFrames(void*, Uint8*, int bytes) {
  g_mixedFrames.fetch_add(bytes / g_frameBytes, std::memory_order_relaxed);
}

#if defined(__linux__)
// ALSA reports every step of a failed probe (no card, no "default" device) on stderr through its
// library error handler; SDL only needs the failure itself, which it reports in SDL_GetError.
// The handler is installed in the libasound SDL loads (one copy per process), before SDL's probe.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaProbe() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;  // no ALSA here: SDL will not probe it either
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
  // Kept loaded for the run, so the handler stays in place.
}
#else
void QuietAlsaProbe() {}
#endif

// The length of an Ogg Vorbis file in seconds, read from its headers (the sample rate of the
// identification packet, the granule position of the last page); negative when it is not one.
double OggVorbisSeconds(const std::string& path) {
  // One read of the whole file: the clip is reloaded each time it comes back after being
  // dropped, and a byte-at-a-time stream read was most of a headless match's audio cost.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size <= 0) return -1;
  std::vector<unsigned char> b(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(b.data()), size)) return -1;
  auto le = [&b](size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
  };
  constexpr size_t kPageHeader = 27;
  if (b.size() < kPageHeader || std::memcmp(b.data(), "OggS", 4) != 0) return -1;
  const size_t packet = kPageHeader + b[26];
  if (b.size() < packet + 16 || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) return -1;
  const uint64_t rate = le(packet + 12, 4);
  if (rate == 0) return -1;
  for (size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
    if (std::memcmp(&b[at], "OggS", 4) != 0) continue;
    const uint64_t granule = le(at + 6, 8);
    if (granule == ~uint64_t{0}) return -1;  // a last page that ends no packet: not a whole file
    return static_cast<double>(granule) / static_cast<double>(rate);
  }
  return -1;
}

}  // namespace

AudioClip::~AudioClip() {
  // Clips loaded in a silent session have no chunk.
  if (chunk_) Mix_FreeChunk(chunk_);
}

Audio::Audio(std::string dataDir) : dataDir_(std::move(dataDir)) {}

Audio::~Audio() { Close(); }

float Audio::ClampVolume(float volume) {
  // NaN fails both comparisons below and would pass through unclamped.
  if (std::isnan(volume)) return 0;
  return volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void Audio::Open() {
  if (open_) return;
  open_ = true;
  session_ = g_nextSession++;
  if (g_mixerOwner) {
    Log::Warning("Audio: the mixer is held by another audio service; this one runs silent");
    return;
  }
  OpenMixer();
}

void Audio::OpenSilent() {
  if (open_) return;
  open_ = true;
  session_ = g_nextSession++;
}

int64_t Audio::MixedFrames() { return g_mixerOwner ? g_mixedFrames.load(std::memory_order_relaxed) : -1; }

bool Audio::OpenMixer() {
  QuietAlsaProbe();
  auto tryOpen = [this]() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) == 0) {
      subsystemStarted_ = true;
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  };
  bool opened = tryOpen();
  if (!opened) {
    // One line says it all: the dummy driver (or, without it, the wall clock) keeps time silently.
    Log::Info(std::string("Audio: no sound device (") + SDL_GetError() + "); the game plays silently");
    // The override outranks SDL_AUDIODRIVER; it is dropped again so later SDL users see theirs.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    opened = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (!opened) return false;
  g_mixerOwner = this;
  audible_ = true;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  g_frameBytes = std::max(1, SDL_AUDIO_BITSIZE(format) / 8 * channels);
  g_mixedFrames.store(0, std::memory_order_relaxed);
  Mix_SetPostMix(&CountMixedFrames, nullptr);
  ResizeMixer();
  return true;
}

void Audio::Close() {
  if (!open_) return;
  for (Channel& c : channels_) {
    c.clip.reset();
    c.silentPlaying = false;
  }
  if (audible_) {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerOwner = nullptr;
  }
  shotClips_.clear();
  silentLengths_.clear();
  subsystemStarted_ = false;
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
  if (!audible_)
    if (auto known = silentLengths_.find(name); known != silentLengths_.end())
      return std::shared_ptr<AudioClip>(new AudioClip(name, known->second, nullptr, session_));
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
  if (audible_) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      WarnOnce(name, "Audio: clip \"" + name + "\" does not decode: " + Mix_GetError());
      return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const float length = BytesToSeconds(chunk->alen, frequency, format, channels);
    return std::shared_ptr<AudioClip>(new AudioClip(name, length, chunk, session_));
  }
  // Silent: only the length is needed, read from the Ogg headers or by SDL's WAV reader.
  if (const double seconds = OggVorbisSeconds(path); seconds >= 0) {
    silentLengths_[name] = static_cast<float>(seconds);
    return std::shared_ptr<AudioClip>(new AudioClip(name, static_cast<float>(seconds), nullptr, session_));
  }
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &bytes)) {
    WarnOnce(name, "Audio: clip \"" + name + "\" does not decode: " + SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(buffer);
  const float length = BytesToSeconds(bytes, wav.freq, wav.format, wav.channels);
  silentLengths_[name] = length;
  return std::shared_ptr<AudioClip>(new AudioClip(name, length, nullptr, session_));
}

// Voices take the lowest mixer channels and shots the ones after them: with 3 voices, shots start
// at channel 3. Reserving the voices keeps Mix_PlayChannel(-1) from choosing one for a shot.
// Resizing keeps the existing serials and starts new entries at 0.
void Audio::ResizeMixer() {
  if (!audible_) return;
  const int32_t voices = channelCount();
  Mix_AllocateChannels(voices + kShotChannels);
  Mix_ReserveChannels(voices);
  playSerial_.resize(voices + kShotChannels, 0);
  shotClips_.resize(voices + kShotChannels);
}

int32_t Audio::AcquireChannel() {
  // The channel released last is reused first, which needs no change to the mixer's layout.
  if (!freeChannels_.empty()) {
    const int32_t c = freeChannels_.back();
    freeChannels_.pop_back();
    channels_[c].inUse = true;
    return c;
  }
  const int32_t c = channelCount();
  if (audible_) {
    // The new voice channel was the first shot channel: whatever shot it played ends here.
    Mix_HaltChannel(c);
    if (c < static_cast<int32_t>(playSerial_.size())) {
      // A new serial makes any ShotId still held for this channel stale.
      ++playSerial_[c];
      shotClips_[c].reset();
    }
  }
  channels_.push_back(Channel{});
  channels_.back().inUse = true;
  // Must follow the push, since the new layout is computed from channelCount().
  ResizeMixer();
  return c;
}

void Audio::ReleaseChannel(int32_t channel) {
  // The inUse test stops a second release from listing the channel twice, which would hand it to
  // two owners.
  if (!ValidChannel(channel) || !channels_[channel].inUse) return;
  // Stopped before the reset below drops the clip, so the mixer is not still playing a chunk that
  // may be freed.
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
  // The second test covers a clip without samples, which an audible mixer cannot play. This warns
  // once per clip name, while a null clip warns on every call.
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
  // The channel shares ownership, so the samples outlive the caller's own handle while they play.
  c.clip = clip;
  c.loop = loop;
  c.volume = ClampVolume(volume);
  if (audible_) {
    // Set before playback starts, so the first samples are not heard at the channel's previous
    // volume.
    Mix_Volume(channel, MixVolume(c.volume));
    ++playSerial_[channel];
    // The loop argument counts repeats: -1 repeats without end, 0 plays once. Naming a channel
    // replaces whatever it was playing.
    if (Mix_PlayChannel(channel, clip->chunk_, loop ? -1 : 0) < 0) {
      Log::Warning("Audio: cannot play \"" + clip->name() + "\": " + Mix_GetError());
      return false;
    }
    return true;
  }
  c.silentPlaying = true;
  // A 1.5 second clip ends 1.5 seconds from now. A looping clip gets an end time too, but
  // IsPlaying ignores it.
  c.silentEnd = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(
                                       std::chrono::duration<double>(clip->length()));
  return true;
}

void Audio::Stop(int32_t channel) {
  if (!ValidChannel(channel)) return;
  channels_[channel].silentPlaying = false;
  if (audible_) Mix_HaltChannel(channel);
}

bool Audio::IsPlaying(int32_t channel) const {
  if (!ValidChannel(channel) || !open_) return false;
  if (audible_) return Mix_Playing(channel) != 0;
  const Channel& c = channels_[channel];
  // Nothing clears silentPlaying when a clip runs out; the clock comparison alone ends it.
  return c.silentPlaying && (c.loop || WallClock::now() < c.silentEnd);
}

void Audio::SetVolume(int32_t channel, float volume) {
  if (!ValidChannel(channel)) return;
  channels_[channel].volume = ClampVolume(volume);
  if (audible_) Mix_Volume(channel, MixVolume(volume));
}

float Audio::Volume(int32_t channel) const {
  if (!ValidChannel(channel)) return 0;
  // A volume of -1 asks without changing anything. The answer carries the mixer's rounding: 0.3
  // was stored as 38 and reads back as 0.296875, while a silent run returns the clamped value
  // itself.
  if (audible_) return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
  return channels_[channel].volume;
}

Audio::ShotId Audio::PlayShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!Playable(clip, "shot") || !audible_) return {};
  // The volume is set before the play: the mixer thread must never hear a shot at the volume
  // its channel's previous shot had.
  int played = -1;
  for (int c = channelCount(), end = channelCount() + kShotChannels; c < end && played < 0; ++c)
    if (!Mix_Playing(c)) played = c;
  if (played < 0) {
    Log::Debug("Audio: shot \"" + clip->name() + "\" dropped: every shot channel is busy");
    return {};
  }
  Mix_Volume(played, MixVolume(volume));
  if (Mix_PlayChannel(played, clip->chunk_, 0) < 0) {
    Log::Warning("Audio: cannot play shot \"" + clip->name() + "\": " + Mix_GetError());
    return {};
  }
  shotClips_[played] = clip;
  return ShotId{played, ++playSerial_[played]};
}

bool Audio::ShotLive(ShotId shot) const {
  // A channel below channelCount() has become a voice, so an old shot must not control it. The
  // upper bound guards the serial lookup.
  return audible_ && shot.channel >= channelCount() && shot.channel < static_cast<int32_t>(playSerial_.size()) &&
         playSerial_[shot.channel] == shot.serial;
}

// A matching serial only says that no later play took the channel; the shot may have finished, so
// the mixer is asked as well.
bool Audio::IsPlaying(ShotId shot) const { return ShotLive(shot) && Mix_Playing(shot.channel) != 0; }

void Audio::SetVolume(ShotId shot, float volume) {
  if (ShotLive(shot)) Mix_Volume(shot.channel, MixVolume(volume));
}

void Audio::Stop(ShotId shot) {
  // A stale id is ignored, so stopping a finished shot cannot cut off the one that followed it on
  // the same channel.
  if (ShotLive(shot)) Mix_HaltChannel(shot.channel);
}

}  // namespace engine
