// The game's sound cues through the real screens: what AudioMgr is asked to play for each
// status, event and screen moment, the throttles of the streams, and the mutes, stored across a
// restart and applied at once.
#include "game/flow/audio_cues.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "framework/event/game_feedback.h"
#include "game/ships/skyhull_child.h"
#include "engine/ui/text.h"
#include "services/audio/audio_mgr.h"
#include "ui/screens/match_screens_fixture.h"
#include "ui/screens/ui_hall.h"
#include "ui/screens/ui_settle.h"

namespace {

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using OrvBasic::Common::AudioMgr;
using Cue = AudioCues::Cue;
using Request = AudioMgr::Request;
using Status = SBGameStatus::GameStatus;

// Every Play and Stop the game's AudioMgr is asked for while the recorder lives.
class AudioRecorder {
 public:
  explicit AudioRecorder(AudioMgr& mgr) : mgr_(mgr) {
    mgr_.observer = [this](const Request& r) { requests.push_back(r); };
  }
  ~AudioRecorder() { mgr_.observer = nullptr; }

  int Plays(const std::string& clip) const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const Request& r) {
      return r.kind == Request::Kind::Play && r.name == clip;
    }));
  }
  int Plays(Cue cue) const { return Plays(AudioCues::ClipOf(cue)); }
  int Stops(const std::string& clip) const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const Request& r) {
      return r.kind == Request::Kind::Stop && r.name == clip;
    }));
  }
  const Request* Last() const { return requests.empty() ? nullptr : &requests.back(); }
  void Clear() { requests.clear(); }

  std::vector<Request> requests;

 private:
  AudioMgr& mgr_;
};

class AudioCuesTest : public skyhull_test::MatchScreensTest {
 protected:
  void SetUp() override {
    MatchScreensTest::SetUp();
    BuildHall();
    ASSERT_TRUE(main->AudioMgr());
    ASSERT_TRUE(main->AudioCues());
    recorder = std::make_unique<AudioRecorder>(*main->AudioMgr());
  }
  void TearDown() override { recorder.reset(); }

  AudioCues& Cues() { return *main->AudioCues(); }
  // A feedback payload of the player's fleet (or another's) at the player's position.
  GameFeedback Feedback(bool player) {
    return GameFeedback{Player()->transform().position(), player ? Player()->MaterialIndex() : 3, player};
  }
  SkyhullBase* FirstBot() {
    for (const auto& ref : Factory().skyhullPoolList)
      if (SkyhullBase* ship = ref.Get(); ship != nullptr && ship != Player()) return ship;
    return nullptr;
  }

  std::unique_ptr<AudioRecorder> recorder;
};

TEST_F(AudioCuesTest, MusicFollowsTheHallTheMatchAndItsEnd) {
  // The first hall started its loop before the recorder: it is the current music.
  EXPECT_EQ(main->AudioMgr()->CurrBackMusic(), AudioCues::kHallMusic);
  const auto* hallVoices = main->AudioMgr()->GetAllAS(AudioCues::kHallMusic);
  ASSERT_NE(hallVoices, nullptr);
  EXPECT_TRUE(hallVoices->front()->IsPlay());

  ASSERT_NE(StartQuietMatch(), nullptr);
  EXPECT_EQ(recorder->Stops(AudioCues::kHallMusic), 1) << "the start fades the hall's loop";
  ASSERT_EQ(recorder->Plays(AudioCues::kMatchMusic), 1);
  const Request& match = *std::find_if(recorder->requests.begin(), recorder->requests.end(),
                                       [](const Request& r) { return r.name == AudioCues::kMatchMusic; });
  EXPECT_TRUE(match.loop);
  EXPECT_EQ(match.aType, AudioMgr::AudioType::back);
  EXPECT_EQ(match.type, AudioMgr::PlayType::OnlyOne);

  main->SwitchToGameStatus(Status::OverLoading);
  EXPECT_EQ(recorder->Stops(AudioCues::kMatchMusic), 1);
  EXPECT_FLOAT_EQ(recorder->Last()->fadeout, AudioCues::kMusicFade);
  EXPECT_EQ(main->AudioMgr()->CurrBackMusic(), "");
}

TEST_F(AudioCuesTest, EachFeedbackEventPlaysItsCue) {
  ASSERT_NE(StartQuietMatch(), nullptr);
  SkyhullBase* bot = FirstBot();
  ASSERT_NE(bot, nullptr);
  // A place no camera of the match looks at; and the middle of the main camera's view, taken
  // as the event is raised (the camera moves in as the match starts).
  const engine::Vector3 far{5000.0f, 0.0f, 5000.0f};
  const engine::Vector3 inView{0.0f, 0.0f, -1.0f};
  auto inTheMiddleOfTheView = [&] {
    const engine::Transform& cam = main->SceneReflection()->Get<engine::Camera>("MCam")->transform();
    return cam.position() + cam.forward() * 30.0f;
  };
  struct Case {
    const char* what;
    int32_t id;
    GameFeedback feedback;
    int32_t expectCue;  // a Cue, or -1 for none
  } cases[] = {
      {"the player's fleet eats", EventConst::FoodEaten, Feedback(true), static_cast<int32_t>(Cue::Food)},
      {"a bot eats", EventConst::FoodEaten, Feedback(false), -1},
      {"the player's fleet fires", EventConst::ShotFired, Feedback(true), static_cast<int32_t>(Cue::Shot)},
      {"a bot fires", EventConst::ShotFired, Feedback(false), -1},
      {"the player loses a plane", EventConst::ChildDestroyed, GameFeedback{far, 0, true},
       static_cast<int32_t>(Cue::ChildDown)},
      {"a plane falls on screen", EventConst::ChildDestroyed, GameFeedback{inView, 3, false},
       static_cast<int32_t>(Cue::ChildDown)},
      {"a plane falls out of sight", EventConst::ChildDestroyed, GameFeedback{far, 3, false}, -1},
      {"a host is destroyed", EventConst::HostDestroyed, GameFeedback{far, 3, false},
       static_cast<int32_t>(Cue::HostDown)},
      {"the player's host is destroyed", EventConst::HostDestroyed, Feedback(true),
       static_cast<int32_t>(Cue::PlayerDown)},
  };
  for (const Case& c : cases) {
    recorder->Clear();
    RunSeconds(0.5);  // past every throttle
    recorder->Clear();
    GameFeedback feedback = c.feedback;
    if (feedback.position == inView) feedback.position = inTheMiddleOfTheView();
    EventDispatch::Dispatch<GameFeedback>(c.id, feedback);
    if (c.expectCue < 0) {
      EXPECT_TRUE(recorder->requests.empty()) << c.what << " plays " << recorder->Last()->name;
      continue;
    }
    const char* clip = AudioCues::ClipOf(static_cast<Cue>(c.expectCue));
    ASSERT_EQ(recorder->requests.size(), 1u) << c.what;
    EXPECT_EQ(recorder->Last()->name, clip) << c.what;
    EXPECT_EQ(recorder->Last()->aType, AudioMgr::AudioType::effect) << c.what;
    EXPECT_FALSE(recorder->Last()->loop) << c.what;
  }
}

TEST_F(AudioCuesTest, TheShipsRaiseTheEventsTheCuesHear) {
  ASSERT_NE(StartQuietMatch(), nullptr);
  SkyhullBase* bot = FirstBot();
  ASSERT_NE(bot, nullptr);
  bot->gameObject().SetActive(true);

  // The player's fleet fires at the bot: a shot.
  Player()->Shoot(bot);
  EXPECT_EQ(recorder->Plays(Cue::Shot), 1);

  // The bot shoots the player's planes down: each one the player loses sounds.
  RunSeconds(0.5);
  recorder->Clear();
  const int32_t planes = Player()->childAirPlaneCount();
  ASSERT_GT(planes, 0);
  for (int32_t i = 0; i < planes; ++i) {
    SkyhullChild* child = Player()->skyhullChildrenList.back().Get();
    ASSERT_NE(child, nullptr);
    child->OnBeDestroy(bot, bot->UserName());
    RunSeconds(0.1);
  }
  EXPECT_EQ(recorder->Plays(Cue::ChildDown), planes);

  // The player brings the bot down, its planes first: the host's heavy cue, not the player's.
  while (!bot->skyhullChildrenList.empty()) {
    SkyhullChild* child = bot->skyhullChildrenList.back().Get();
    ASSERT_NE(child, nullptr);
    child->OnBeDestroy(Player(), Player()->UserName());
  }
  bot->OnBeDestroy(Player(), Player()->UserName());
  EXPECT_EQ(recorder->Plays(Cue::HostDown), 1);
  EXPECT_EQ(recorder->Plays(Cue::PlayerDown), 0);
}

TEST_F(AudioCuesTest, FoodAndShotsAreThrottledTicksAreNot) {
  ASSERT_NE(StartQuietMatch(), nullptr);
  for (Cue cue : {Cue::Food, Cue::Shot}) {
    const int32_t id = cue == Cue::Food ? EventConst::FoodEaten : EventConst::ShotFired;
    RunSeconds(0.5);
    recorder->Clear();
    for (int i = 0; i < 10; ++i) EventDispatch::Dispatch<GameFeedback>(id, Feedback(true));
    EXPECT_EQ(recorder->Plays(cue), 1) << "a burst in one frame is one sound";
    // A stream over one second: at most one sound per throttle interval, and more than one.
    for (int frame = 0; frame < 60; ++frame) {
      EventDispatch::Dispatch<GameFeedback>(id, Feedback(true));
      engine.Step();
    }
    const int most = 1 + static_cast<int>(1.0f / AudioCues::ThrottleOf(cue)) + 1;
    EXPECT_GT(recorder->Plays(cue), 2) << AudioCues::ClipOf(cue);
    EXPECT_LE(recorder->Plays(cue), most) << AudioCues::ClipOf(cue);
  }
  recorder->Clear();
  for (int32_t s = 10; s >= 1; --s) EventDispatch::Dispatch<int32_t>(EventConst::CountdownTick, s);
  EXPECT_EQ(recorder->Plays(Cue::Tick), 10);
}

// A whole match on the real screens: the start button, the clock's last ten seconds, the
// victory stinger, the continue button, and back in the hall the coins and the level-up.
TEST_F(AudioCuesTest, AMatchFromStartToPaymentSoundsEachMoment) {
  Click("StartBtn");
  engine.Step();
  EXPECT_EQ(recorder->Plays(Cue::Button), 1) << "the start button's press";
  ASSERT_TRUE(RunUntil([&] { return main->GameStatus() == Status::Play; }, 5.0));
  for (const auto& ref : Factory().skyhullPoolList)
    if (SkyhullBase* ship = ref.Get(); ship != nullptr && ship != Player()) ship->gameObject().SetActive(false);
  // The player's four planes against nine idle fleets of four: the player is first (created
  // first, equal scores keep their order).
  ASSERT_TRUE(RunUntil([&] { return skyhull_test::FindScreen<UISettle>("Game/UI/UISettle") != nullptr; }, 100.0));
  EXPECT_EQ(recorder->Plays(Cue::Tick), 10);
  RunSeconds(1.0);
  EXPECT_EQ(recorder->Plays(Cue::Victory), 1);
  EXPECT_EQ(recorder->Plays(Cue::Defeat), 0);

  recorder->Clear();
  Click("ResetBtn");
  RunSeconds(3.0);
  EXPECT_EQ(recorder->Plays(Cue::Button), 1) << "the continue button's press";
  EXPECT_EQ(recorder->Plays(AudioCues::kHallMusic), 1);
  // First place: fifteen coins, landing one after another; close landings ring once.
  EXPECT_GE(recorder->Plays(Cue::Coin), 5);
  EXPECT_LE(recorder->Plays(Cue::Coin), 15);
  EXPECT_EQ(recorder->Plays(Cue::LevelUp), 1) << "the first match's experience reaches level 1";
}

TEST_F(AudioCuesTest, TheHallsTogglesMuteAtOnce) {
  auto label = [&](const char* button) {
    engine::SceneObject* o = engine.scene().Find(button);
    engine::Transform* t = o != nullptr ? o->transform().Find("Text") : nullptr;
    engine::Text* text = t != nullptr ? t->gameObject().GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text() : std::string("(none)");
  };
  EXPECT_EQ(label("BtnMusic"), "MUSIC ON");
  EXPECT_EQ(label("BtnSound"), "SOUND ON");

  Click("BtnMusic");
  engine.Step();
  EXPECT_FALSE(Cues().MusicOn());
  EXPECT_EQ(label("BtnMusic"), "MUSIC OFF");
  EXPECT_FLOAT_EQ(main->AudioMgr()->GetVoice(AudioMgr::AudioType::back), 0.0f);
  const auto* hall = main->AudioMgr()->GetAllAS(AudioCues::kHallMusic);
  ASSERT_NE(hall, nullptr);
  EXPECT_FLOAT_EQ(hall->front()->mAS->volume(), 0.0f) << "the playing loop goes quiet at once";
  EXPECT_TRUE(hall->front()->IsPlay()) << "and keeps its place for unmuting";
  EXPECT_EQ(recorder->Plays(Cue::Button), 1);

  RunSeconds(0.5);
  Click("BtnSound");
  engine.Step();
  EXPECT_FALSE(Cues().EffectsOn());
  EXPECT_EQ(label("BtnSound"), "SOUND OFF");
  EXPECT_FLOAT_EQ(main->AudioMgr()->GetVoice(AudioMgr::AudioType::effect), 0.0f);

  recorder->Clear();
  RunSeconds(0.5);
  Click("BtnSound");  // effects still off when this press is heard: silent
  engine.Step();
  EXPECT_EQ(recorder->Plays(Cue::Button), 0);
  EXPECT_TRUE(Cues().EffectsOn());
  EXPECT_FLOAT_EQ(main->AudioMgr()->GetVoice(AudioMgr::AudioType::effect), 1.0f);
  Cues().EffectsOn(false);
  Cues().Play(Cue::Coin);
  EXPECT_EQ(recorder->Plays(Cue::Coin), 0) << "a muted effect is not played";
}

// The mutes live in the preference store: a new run of the game (a new engine on the same
// store file) starts with them, its music category silent and its effects unplayed.
TEST(AudioCuesRestart, TheMutesAreReadBackAfterARestart) {
  namespace fs = std::filesystem;
  const fs::path prefs = fs::temp_directory_path() / ("skyhull-cues-" + std::to_string(getpid()) + ".sqlite3");
  fs::remove(prefs);
  engine::EngineOptions options = skyhull_test::SeededOptions(7);
  options.prefsPath = prefs.string();
  GameTables tables;
  std::string error;
  ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
  for (int run = 0; run < 2; ++run) {
    engine::Engine engine(options);
    RegisterGameTemplates(engine.assets());
    RegisterScreenTemplates(engine.assets());
    GameMain* main = BuildGameScene(engine, tables, std::make_unique<UIScreenSeams>());
    ASSERT_NE(main, nullptr);
    engine.Step();
    ASSERT_TRUE(main->AudioCues());
    AudioCues& cues = *main->AudioCues();
    if (run == 0) {
      EXPECT_TRUE(cues.MusicOn());
      EXPECT_TRUE(cues.EffectsOn());
      cues.MusicOn(false);
      cues.EffectsOn(false);
      continue;
    }
    EXPECT_FALSE(cues.MusicOn());
    EXPECT_FALSE(cues.EffectsOn());
    EXPECT_FLOAT_EQ(main->AudioMgr()->GetVoice(AudioMgr::AudioType::back), 0.0f);
    EXPECT_FLOAT_EQ(main->AudioMgr()->GetVoice(AudioMgr::AudioType::effect), 0.0f);
    const auto* hall = main->AudioMgr()->GetAllAS(AudioCues::kHallMusic);
    ASSERT_NE(hall, nullptr);
    EXPECT_FLOAT_EQ(hall->front()->mAS->volume(), 0.0f) << "the hall's loop starts silent";
    AudioRecorder recorder(*main->AudioMgr());
    EventDispatch::Dispatch<int32_t>(EventConst::CountdownTick, 3);
    EXPECT_EQ(recorder.Plays(Cue::Tick), 0);
  }
  fs::remove(prefs);
}

}  // namespace
