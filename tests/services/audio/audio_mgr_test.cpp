// The audio manager: voice picking for OnlyOne / NoLimit / OnShot, the pool and its reuse,
// category volumes, fades, missing clips, and releasing what is no longer used.
#include "services/audio/audio_mgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "framework/common/xdebug.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::AudioMgr;
using skyhull_test::LogCapture;
using PlayType = AudioMgr::PlayType;
using AudioType = AudioMgr::AudioType;

// These tests drive AudioMgr through its public calls and check the result in its counts, its
// voices and the mixer. Each test starts with a new manager built on the fixture's engine. Play
// picks or adds a voice for a clip, and Stop with a zero fade frees it at once, without a frame
// being run. Fades and the removal of engine objects are checked only after the engine has
// stepped, so those tests run frames between the call and the check.
constexpr const char* kBack = "audio/music_hall";
constexpr const char* kClick = "audio/button";
constexpr const char* kHit = "audio/child_down";

class AudioMgrTest : public skyhull_test::EngineTest {
 protected:
  // Log channels are switched on in static state, so a channel opened by one test would stay open
  // for the next without this reset.
  void TearDown() override { XDebug::Reset(); }

  // GetAllAS gives null, not an empty list, for a clip that has no voice, so null is counted as
  // zero here.
  size_t VoicesOf(const std::string& clip) const {
    const auto* voices = mgr->GetAllAS(clip);
    return voices ? voices->size() : 0;
  }
  // Dereferences the list unchecked, so call it only for a clip that has a voice.
  AudioMgr::MAudioSource* FirstVoice(const std::string& clip) const { return mgr->GetAllAS(clip)->front(); }

  AudioMgr* mgr = AudioMgr::Create(&engine.assets());
};

TEST_F(AudioMgrTest, CreatesItsObjectAndOpensTheMixer) {
  EXPECT_EQ(scene().Find("AudioMgr"), &mgr->gameObject());
  EXPECT_TRUE(mgr->audio().isOpen());
  EXPECT_TRUE(mgr->audio().audible());
}

TEST_F(AudioMgrTest, OnlyOneRestartsTheClipsOneVoice) {
  mgr->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  mgr->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  EXPECT_EQ(mgr->voiceCount(), 1u);
  EXPECT_EQ(VoicesOf(kBack), 1u);
  EXPECT_TRUE(FirstVoice(kBack)->IsPlay());
}

TEST_F(AudioMgrTest, NoLimitTakesANewVoiceOnlyWhileTheOthersPlay) {
  mgr->Play(kClick, true, PlayType::NoLimit, AudioType::effect);
  mgr->Play(kClick, true, PlayType::NoLimit, AudioType::effect);
  EXPECT_EQ(mgr->voiceCount(), 2u);
  EXPECT_EQ(VoicesOf(kClick), 2u);

  // With both voices playing the pool had to grow to two. Once they are stopped, the third play
  // has to fit into those two.
  mgr->Stop(kClick, 0);
  mgr->Play(kClick, true, PlayType::NoLimit, AudioType::effect);
  EXPECT_EQ(mgr->voiceCount(), 2u) << "idle voices are reused before the pool grows";
}

TEST_F(AudioMgrTest, OnShotLayersOnAnIdleVoice) {
  mgr->Play(kBack, false, PlayType::OnShot, AudioType::effect);
  // Stops the test here if the shot got no voice, because FirstVoice below would dereference null.
  ASSERT_EQ(VoicesOf(kBack), 1u);
  EXPECT_EQ(FirstVoice(kBack)->mAS->shotsPlaying(), 1);
  EXPECT_FALSE(FirstVoice(kBack)->IsPlay()) << "a shot leaves its voice free for the next play";
}

TEST_F(AudioMgrTest, AReusedVoiceReleasesItsPreviousClip) {
  mgr->Play(kClick, true, PlayType::NoLimit, AudioType::effect);
  mgr->Stop(kClick, 0);
  // The only voice is idle, so it changes from kClick to kHit. kClick then has no voice left and
  // its clip is dropped, which leaves one voice and one loaded clip.
  mgr->Play(kHit, true, PlayType::NoLimit, AudioType::effect);
  EXPECT_EQ(mgr->voiceCount(), 1u);
  EXPECT_EQ(mgr->GetAllAS(kClick), nullptr);
  EXPECT_EQ(VoicesOf(kHit), 1u);
  EXPECT_EQ(mgr->loadedClipCount(), 1u);
}

TEST_F(AudioMgrTest, CategoryVolumesDefaultToOneAndApplyToPlayingAndLaterVoices) {
  EXPECT_FLOAT_EQ(mgr->GetVoice(AudioType::effect), 1);
  mgr->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  mgr->Play(kClick, true, PlayType::NoLimit, AudioType::effect);
  mgr->SetVoice(AudioType::effect, 0.5f);
  EXPECT_FLOAT_EQ(FirstVoice(kClick)->mAS->volume(), 0.5f);
  EXPECT_FLOAT_EQ(FirstVoice(kBack)->mAS->volume(), 1);

  // Started after SetVoice, so this voice can get 0.5 only if the manager remembers the category's
  // volume.
  mgr->Play(kHit, true, PlayType::NoLimit, AudioType::effect);
  EXPECT_FLOAT_EQ(FirstVoice(kHit)->mAS->volume(), 0.5f);
  // Compares the mixer's own channel volume, with room for one step of 1/128 around 0.5.
  EXPECT_NEAR(mgr->audio().Volume(FirstVoice(kHit)->mAS->channel()), 0.5f, 1.0f / 128);
}

TEST_F(AudioMgrTest, VolumesOutsideTheRangeAreClampedAndNaNRefused) {
  // The rows share one manager and their order matters: the NaN row expects 0, which is the volume
  // the -0.5 row has just left behind.
  struct Case {
    float set, expect;
    bool warned;
  } cases[] = {{0.25f, 0.25f, false}, {1.5f, 1, true}, {-0.5f, 0, true}, {std::nanf(""), 0, true}};
  for (const Case& c : cases) {
    // A new capture for each row keeps an earlier row's warning from counting for this one.
    LogCapture log;
    mgr->SetVoice(AudioType::back, c.set);
    EXPECT_FLOAT_EQ(mgr->GetVoice(AudioType::back), c.expect) << c.set;
    EXPECT_EQ(!log.lines.empty(), c.warned) << c.set;
  }
}

TEST_F(AudioMgrTest, StopFadesOutThenStops) {
  mgr->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  AudioMgr::MAudioSource* voice = FirstVoice(kBack);
  mgr->Stop(kBack, 0.5f);
  // After 15 frames the half-second fade must be under way but not over. The wide bounds of 0.2
  // and 0.8 avoid pinning the exact curve.
  engine.RunFrames(15);
  EXPECT_TRUE(voice->IsPlay());
  EXPECT_GT(voice->mAS->volume(), 0.2f);
  EXPECT_LT(voice->mAS->volume(), 0.8f);
  engine.RunFrames(30);
  EXPECT_FALSE(voice->IsPlay());
}

TEST_F(AudioMgrTest, PlayingAgainCancelsAFade) {
  mgr->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  mgr->Stop(kBack, 0.5f);
  engine.RunFrames(10);
  mgr->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  // Longer than the 45 frames in which the test above sees the same fade end, so a fade that
  // survived the second Play would have stopped the voice by now.
  engine.RunFrames(60);
  EXPECT_TRUE(FirstVoice(kBack)->IsPlay());
  EXPECT_FLOAT_EQ(FirstVoice(kBack)->mAS->volume(), 1);
}

// Covers a name used nowhere else, with a fade, and a clip other tests do play, without one.
// Neither call may create a voice.
TEST_F(AudioMgrTest, StopOfAClipThatNeverPlayedDoesNothing) {
  mgr->Stop("audio/never", 1);
  mgr->Stop(kClick, 0);
  EXPECT_EQ(mgr->voiceCount(), 0u);
}

TEST_F(AudioMgrTest, AMissingClipLogsAndPlaysNothing) {
  // The message goes to the manager's own log channel, which has to be active for the capture to
  // see it.
  XDebug::SetLogActive(AudioMgr::kLogChannel);
  LogCapture log;
  mgr->Play("audio/nothing-here", false, PlayType::NoLimit, AudioType::effect);
  EXPECT_TRUE(log.Contains("no audio:audio/nothing-here"));
  EXPECT_EQ(mgr->voiceCount(), 0u);
  EXPECT_EQ(mgr->GetAC("audio/nothing-here"), nullptr);
}

TEST_F(AudioMgrTest, ClearNoUseForgetsIdleVoicesAndTheirClips) {
  mgr->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  mgr->Play(kClick, true, PlayType::NoLimit, AudioType::effect);
  mgr->Stop(kClick, 0);
  mgr->ClearNoUse();
  EXPECT_EQ(mgr->voiceCount(), 1u);
  EXPECT_EQ(mgr->GetAllAS(kClick), nullptr);
  EXPECT_EQ(mgr->loadedClipCount(), 1u);
  // The manager's counts are right at once, but the engine's components are counted only after a
  // step. The one left belongs to kBack, which is still playing.
  engine.Step();
  EXPECT_EQ(mgr->gameObject().GetComponents<engine::AudioSource>().size(), 1u);
}

TEST_F(AudioMgrTest, DestroyAllEmptiesEverythingAndTheObject) {
  mgr->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  mgr->DestroyAll();
  EXPECT_EQ(mgr->voiceCount(), 0u);
  EXPECT_EQ(mgr->loadedClipCount(), 0u);
  // The manager is read before this step and only the scene after it, since the step removes the
  // object that mgr belongs to.
  engine.Step();
  EXPECT_EQ(scene().Find("AudioMgr"), nullptr);
}

TEST_F(AudioMgrTest, CountsVoicesWithoutAnyDevice) {
  auto silent = std::make_shared<engine::Audio>(SKYHULL_DATA_DIR);
  silent->OpenSilent();
  // Clears out the fixture's manager before a second one is created on the silent mixer.
  mgr->DestroyAll();
  AudioMgr* quiet = AudioMgr::Create(&engine.assets(), silent);
  quiet->Play(kClick, true, PlayType::NoLimit, AudioType::effect);
  quiet->Play(kClick, true, PlayType::NoLimit, AudioType::effect);
  quiet->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  quiet->Play(kBack, true, PlayType::OnlyOne, AudioType::back);
  // Two voices for the overlapping kClick plays and one for kBack, whose second play restarts the
  // first: 2 + 1 = 3.
  EXPECT_EQ(quiet->voiceCount(), 3u);
  EXPECT_TRUE(quiet->GetAllAS(kBack)->front()->IsPlay());
}

}  // namespace
