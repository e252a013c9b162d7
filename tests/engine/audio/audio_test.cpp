// The engine's sound output: opening with its fallbacks, clip loading, voice channels,
// volumes, silent runs, and the sound source component over them.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "support/engine_fixture.h"

namespace {

using engine::Audio;
using engine::AudioSource;
using skyhull_test::LogCapture;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may stop being valid once the environment changes.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // Unset and set-to-empty are different states: only a missing old value leads to unsetenv, so
    // either one is restored as it was.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the scope; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

class AudioTest : public skyhull_test::EngineTest {
 protected:
  void SetUp() override { audio->Open(); }
  std::shared_ptr<Audio> audio = std::make_shared<Audio>(SKYHULL_DATA_DIR);
};

TEST_F(AudioTest, FallsBackToTheDummyDriverWhenTheDeviceFails) {
  // SetUp has already opened the service, so it is closed first and the variable is set before
  // Open runs again.
  audio->Close();
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  audio->Open();
  EXPECT_TRUE(audio->audible());
  EXPECT_EQ(audio->driver(), "dummy");
}

TEST_F(AudioTest, LoadsClipsByNameAndRefusesTheRest) {
  // The process id keeps test processes that run at the same time from sharing, and deleting, one
  // directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("skyhull-audio-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "audio");
  std::ofstream(dir / "audio" / "garbage.wav") << "RIFF? not a sound at all";
  Audio local(dir.string());
  // The fixture's audio already holds the mixer, so this service runs silent; it must still reject
  // a file that does not decode.
  local.OpenSilent();

  // A refused name is told apart from a missing clip: climbing out with "..", an absolute path and
  // an empty name give one warning, a well-formed name without a file another. The last row goes
  // through local, whose data directory is the temporary one.
  struct Case {
    Audio* audio;
    std::string name;
    bool loads;
    std::string warning;
  } cases[] = {
      {audio.get(), "audio/button", true, ""},
      {audio.get(), "audio/button.ogg", true, ""},
      {audio.get(), "audio/none", false, "no clip \"audio/none\""},
      {audio.get(), "../data/audio/button", false, "refused clip name"},
      {audio.get(), "/etc/passwd", false, "refused clip name"},
      {audio.get(), "", false, "refused clip name"},
      {&local, "audio/garbage", false, "does not decode"},
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps a warning logged by an earlier row from satisfying a later
    // one.
    LogCapture log;
    std::shared_ptr<engine::AudioClip> clip = c.audio->LoadClip(c.name);
    EXPECT_EQ(clip != nullptr, c.loads) << c.name;
    if (!c.warning.empty()) {
      EXPECT_TRUE(log.Contains(c.warning)) << c.name;
    }
  }
  EXPECT_NEAR(audio->LoadClip("audio/button")->length(), 0.07f, 0.005f);
  std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, PlaysStopsAndReusesChannels) {
  auto clip = audio->LoadClip("audio/button");
  const int32_t a = audio->AcquireChannel();
  const int32_t b = audio->AcquireChannel();
  // The clip lasts only about 0.07 s; looping it means that IsPlaying can turn false only through
  // Stop, not because the sound ran out.
  ASSERT_TRUE(audio->Play(a, clip, 1, /*loop=*/true));
  EXPECT_TRUE(audio->IsPlaying(a));
  EXPECT_FALSE(audio->IsPlaying(b));
  audio->Stop(a);
  EXPECT_FALSE(audio->IsPlaying(a));

  audio->ReleaseChannel(a);
  // A released channel is handed out again before a new one is made, so the count stays at 2.
  EXPECT_EQ(audio->AcquireChannel(), a);
  EXPECT_EQ(audio->channelCount(), 2);
  // Channel 7 was never acquired and b is given no clip; Play reports both by returning false.
  EXPECT_FALSE(audio->Play(7, clip, 1, false));
  EXPECT_FALSE(audio->Play(b, nullptr, 1, false));
}

TEST_F(AudioTest, ClampsVolumes) {
  const int32_t ch = audio->AcquireChannel();
  struct Case {
    float set, expect;
  } cases[] = {{0.5f, 0.5f}, {-1, 0}, {3, 1}, {std::nanf(""), 0}, {1, 1}};
  // NaN fails every ordered comparison, so a plain min/max clamp could let it through; here it
  // must read back as 0. The last row shows that the channel still takes a normal volume
  // afterwards.
  for (const Case& c : cases) {
    audio->SetVolume(ch, c.set);
    EXPECT_NEAR(audio->Volume(ch), c.expect, 1.0f / 128) << c.set;
  }
}

TEST_F(AudioTest, ASecondServiceRunsSilentWhileTheMixerIsHeld) {
  Audio second(SKYHULL_DATA_DIR);
  LogCapture log;
  second.Open();
  EXPECT_TRUE(second.isOpen());
  EXPECT_FALSE(second.audible());
  EXPECT_TRUE(log.Contains("held by another audio service"));
}

TEST_F(AudioTest, SilentRunsTrackVoicesWithoutAMixer) {
  Audio silent(SKYHULL_DATA_DIR);
  silent.OpenSilent();
  // The length comes from the Ogg headers: 8 bars of 16 steps at 92 beats a minute.
  auto clip = silent.LoadClip("audio/music_hall");
  ASSERT_NE(clip, nullptr);
  // 8 * 16 = 128 steps, four to a beat, make 32 beats; at 92 a minute that is about 20.87 s.
  EXPECT_NEAR(clip->length(), 8 * 16 * 60.0f / 92 / 4, 0.01f);
  const int32_t ch = silent.AcquireChannel();
  ASSERT_TRUE(silent.Play(ch, clip, 0.25f, /*loop=*/true));
  EXPECT_TRUE(silent.IsPlaying(ch));
  EXPECT_FLOAT_EQ(silent.Volume(ch), 0.25f);
  // A silent service tracks voices on acquired channels but starts no shots, so callers must
  // expect false here even with a valid clip.
  EXPECT_FALSE(silent.PlayShot(clip, 1));
  silent.Stop(ch);
  EXPECT_FALSE(silent.IsPlaying(ch));
}

TEST_F(AudioTest, ClipsOfAnEarlierSessionDoNotPlay) {
  auto clip = audio->LoadClip("audio/button");
  audio->Close();
  audio->Open();
  LogCapture log;
  // The clip pointer is still alive and the channel is newly acquired, so the session change is
  // what gets the clip refused. Clips have to be loaded again after Close and Open.
  EXPECT_FALSE(audio->Play(audio->AcquireChannel(), clip, 1, false));
  EXPECT_TRUE(log.Contains("another mixer session"));
}

class AudioSourceTest : public AudioTest {
 protected:
  // Base members are built first, so audio exists when this initializer passes it on; it is opened
  // only later, in SetUp.
  AudioSource* source = scene().CreateObject("speaker")->AddComponent<AudioSource>(audio);
};

TEST_F(AudioSourceTest, PlaysItsClipAndStopsWhenDisabled) {
  source->clip(audio->LoadClip("audio/button"));
  source->loop(true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());

  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("cannot play while disabled"));
}

TEST_F(AudioSourceTest, ShotsLayerOverTheClipAndFollowItsVolume) {
  auto back = audio->LoadClip("audio/music_hall");
  source->clip(audio->LoadClip("audio/button"));
  source->loop(true);
  source->volume(0.5f);
  source->Play();
  // The shot is the 20.87 s music clip, so it cannot end before the checks below. It is counted
  // apart from the looping clip, and Stop has to end both.
  source->PlayOneShot(back, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->shotsPlaying(), 1);
  EXPECT_NEAR(audio->Volume(source->channel()), 0.5f, 1.0f / 128);
  source->volume(2);
  EXPECT_FLOAT_EQ(source->volume(), 1);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->shotsPlaying(), 0);
}

TEST_F(AudioSourceTest, GivesItsChannelBackWhenDestroyed) {
  source->clip(audio->LoadClip("audio/button"));
  source->loop(true);
  source->Play();
  // The number is read now because source is gone after the step. Getting the same number from
  // AcquireChannel then proves that the channel was released and not merely stopped.
  const int32_t channel = source->channel();
  scene().Destroy(&source->gameObject());
  engine.Step();
  EXPECT_FALSE(audio->IsPlaying(channel));
  EXPECT_EQ(audio->AcquireChannel(), channel);
}

}  // namespace
