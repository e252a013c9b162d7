// Every text of every screen against what is drawn behind it: the game's real screens over its
// real world, rendered offscreen at the window's 540 x 960. For each text, one frame with every
// text hidden gives what lies behind it and one frame with only that text shown gives its
// glyphs; the contrast of the glyphs' colour against the pixels under the text's ink rectangle
// (WCAG relative luminance) must reach 4.5:1, or 3:1 for text of 24 points (32 px) or more.
// Skipped where no OpenGL 3.3 context can be made.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/address_sanitizer.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/render_stats.h"
#include "engine/render/screenshot.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/world_renderer.h"
#include "engine/ui/text.h"
#include "game/data/main_config.h"
#include "ui/screens/match_screens_fixture.h"
#include "progression/offline_earnings.h"
#include "ui/screens/ui_re_live.h"
#include "ui/screens/ui_settle.h"

#if defined(SKYHULL_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace skyhull_test {
namespace {

constexpr int kWidth = 540, kHeight = 960;

double Channel(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(engine::Color32 c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }
int Diff(engine::Color32 a, engine::Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A hidden window's GL 3.3 context drawing into a framebuffer object of the window's size.
class OffscreenFrame {
 public:
  OffscreenFrame() {
#if defined(SKYHULL_ADDRESS_SANITIZER)
    __lsan_disable();  // the software driver's allocations are its own
#endif
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("contrast", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0 || epoxy_gl_version() < 33) return;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(2, rbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbo_[1]);
    ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && world_.Init() && ui_.Init();
  }
  ~OffscreenFrame() {
    if (ready_) {
      world_.Shutdown();
      ui_.Shutdown();
    }
    if (fbo_) {
      glDeleteFramebuffers(1, &fbo_);
      glDeleteRenderbuffers(2, rbo_);
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
#if defined(SKYHULL_ADDRESS_SANITIZER)
    __lsan_enable();
#endif
  }
  bool ready() const { return ready_; }

  // The current engine's world and UI as the window run draws them.
  std::vector<engine::Color32> Render() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::RenderStats stats;
    world_.Render(kWidth, kHeight, stats);
    ui_.Render(kWidth, kHeight, stats);
    world_.RenderOverlay(kWidth, kHeight, stats);
    return engine::ReadFramePixels(kWidth, kHeight);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0, rbo_[2] = {0, 0};
  bool ready_ = false;
  engine::WorldRenderer world_;
  engine::UIRenderer ui_;
};

const std::vector<std::string> kPlay = {"UIPlay", "UIRadar", "UISimpleMsg", "UISimpleMsgPlanes"};

class ScreenContrastTest : public MatchScreensTest {
 protected:
  void SetUp() override {
    if (!frame_.ready()) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    MatchScreensTest::SetUp();
    engine.SetScreenSize(kWidth, kHeight);
  }

  static bool Under(const engine::Text& t, const std::vector<std::string>& screens) {
    for (const engine::Transform* at = &t.transform(); at != nullptr; at = at->parent())
      if (std::find(screens.begin(), screens.end(), at->gameObject().name()) != screens.end()) return true;
    return false;
  }

  // Measures every shown text of the screens in front (by their root objects' names: what a
  // modal screen dims behind it is not meant to be read); failures name the screen, text and
  // ratio.
  void CheckTexts(const std::string& screen, const std::vector<std::string>& inFront) {
    engine.Step();  // layouts settle
    std::vector<engine::Text*> texts;
    for (engine::Text* t : engine.scene().FindObjectsOfType<engine::Text>())
      if (t->isActiveAndEnabled() && !t->text().empty() && t->color().a > 0.0f && Under(*t, inFront)) texts.push_back(t);
    std::vector<engine::Color> colors;
    for (engine::Text* t : texts) {
      colors.push_back(t->color());
      t->color(t->color().WithAlpha(0.0f));
    }
    const std::vector<engine::Color32> behind = frame_.Render();
    // SKYHULL_CONTRAST_FRAMES=DIR keeps each screen's frame, texts shown, for a person to look at.
    if (const char* dir = std::getenv("SKYHULL_CONTRAST_FRAMES")) {
      for (size_t i = 0; i < texts.size(); ++i) texts[i]->color(colors[i]);
      std::string file = screen;
      for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      engine::WritePng(std::string(dir) + "/" + file + ".png", frame_.Render(), kWidth, kHeight);
      for (size_t i = 0; i < texts.size(); ++i) texts[i]->color(colors[i].WithAlpha(0.0f));
    }
    auto* cam = main->SceneReflection()->Get<engine::Camera>("UICam");
    int measured = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      engine::Text* t = texts[i];
      t->color(colors[i]);
      const std::vector<engine::Color32> shown = frame_.Render();
      t->color(colors[i].WithAlpha(0.0f));
      auto* rt = dynamic_cast<engine::RectTransform*>(&t->transform());
      if (rt == nullptr) continue;
      engine::Vector3 corners[4];
      rt->GetWorldCorners(corners);
      const engine::Vector3 lo = cam->WorldToScreenPoint(corners[0]), hi = cam->WorldToScreenPoint(corners[2]);
      // The rectangle, widened a little: text may overflow it horizontally.
      const float pad = (hi.y - lo.y) * 0.5f;
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min(lo.x, hi.x) - pad)));
      const int x1 = std::min(kWidth, static_cast<int>(std::ceil(std::max(lo.x, hi.x) + pad)));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min(lo.y, hi.y))));
      const int y1 = std::min(kHeight, static_cast<int>(std::ceil(std::max(lo.y, hi.y))));
      // The glyphs: pixels that change when the text is drawn; its colour, the strongest one.
      int inkX0 = kWidth, inkX1 = -1, inkY0 = kHeight, inkY1 = -1, inkCount = 0, best = 0;
      engine::Color32 ink{};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const size_t k = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
          const int d = Diff(shown[k], behind[k]);
          if (d <= 30) continue;
          ++inkCount;
          inkX0 = std::min(inkX0, x), inkX1 = std::max(inkX1, x), inkY0 = std::min(inkY0, y), inkY1 = std::max(inkY1, y);
          if (d > best) best = d, ink = shown[k];
        }
      if (inkCount < 4) continue;  // not visible in this frame (covered, off screen or clear)
      ++measured;
      std::vector<double> under;
      for (int y = inkY0; y <= inkY1; ++y)
        for (int x = inkX0; x <= inkX1; ++x) under.push_back(Luminance(behind[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]));
      std::sort(under.begin(), under.end());
      const double low = under[under.size() / 20], high = under[under.size() - 1 - under.size() / 20];
      const double inkL = Luminance(ink);
      const double ratio = std::min(Contrast(inkL, low), Contrast(inkL, high));
      const float pxPerUnit = rt->rect().height > 0 ? (hi.y - lo.y) / rt->rect().height : 1.0f;
      const bool large = static_cast<float>(t->fontSize()) * pxPerUnit >= 32.0f;
      const double need = large ? 3.0 : 4.5;
      if (ratio < need) {
        std::ostringstream line;
        line.precision(3);
        line << screen << ": \"" << t->text() << "\" (" << t->gameObject().name() << ") contrast " << ratio << " < "
             << need;
        failures.push_back(line.str());
      }
    }
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->color(colors[i]);
    EXPECT_GT(measured, 0) << screen << ": no text was seen";
  }

  void CloseScreen(const std::string& path) {
    if (OrvBasic::UI::UIBase* ui = main->UIMgr()->GetUIByPath(path)) main->UIMgr()->Close(ui->GUID, true);
  }

  void ExpectNoFailures() {
    std::string all;
    for (const std::string& f : failures) all += "  " + f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " text(s) below the contrast floor:\n" << all;
  }

  OffscreenFrame frame_;
  std::vector<std::string> failures;
};

TEST_F(ScreenContrastTest, HallShopCardsPickersAndGuide) {
  tables.UserCfg->EXLevel(3);  // the skin and map buttons show
  tables.UserCfg->Gold(10000);
  BuildHall();
  RunSeconds(1.5);
  CheckTexts("hall", {"UIHall"});
  Click("BtnSkin");
  RunSeconds(1.0);
  CheckTexts("skin picker", {"UISkin"});
  CloseScreen("Game/UI/UISkin");
  RunSeconds(0.5);
  Click("BtnMap");
  RunSeconds(1.0);
  CheckTexts("map picker", {"UIMap"});
  CloseScreen("Game/UI/UIMap");
  RunSeconds(0.5);
  Click("StartBtn");
  RunSeconds(1.0);
  CheckTexts("guide", {"UIGuid"});
  ExpectNoFailures();
}

TEST_F(ScreenContrastTest, PlayOverARunningMatchAndTheVictoryPanel) {
  BuildHall();
  RunSeconds(1.0);
  Click("StartBtn");
  ASSERT_TRUE(RunUntil([&] { return main->GameStatus() == SBGameStatus::GameStatus::Play; }, 5.0));
  RunSeconds(5.0);
  CheckTexts("play at 5 s", kPlay);
  RunSeconds(25.5);  // the "60s" message is up
  CheckTexts("play at 30 s", kPlay);
  RunSeconds(3.5);  // the message has gone
  // A kill reaches the feed: its banner names both ships in their colours (the palette's
  // darkest, blue and purple).
  EventDispatchSync::EventDispatch::Dispatch<KillInfo>(
      EventDispatchSync::EventConst::UpdateKillInfo,
      KillInfo("Player", "Thothe", main->mainCfg()->GetUIColor(6).LightColor, main->mainCfg()->GetUIColor(7).LightColor));
  ASSERT_TRUE(RunUntil(
      [&] {
        engine::SceneObject* banner = engine.scene().Find("UIKillInfo");
        return banner != nullptr && banner->transform().localScale().y >= 0.999f;
      },
      4.0));
  CheckTexts("kill feed", {"UIKillInfo"});
  // Far ahead of every bot, then the clock ends it: first place.
  Player()->SpwnAirChilds(200);
  engine.Step();
  main->SwitchToGameStatus(SBGameStatus::GameStatus::OverLoading);
  ASSERT_TRUE(RunUntil([&] { return FindScreen<UISettle>(UISettle::kPath) != nullptr; }, 5.0));
  RunSeconds(2.0);
  CheckTexts("settle (victory)", {"UISettle"});
  ExpectNoFailures();
}

TEST_F(ScreenContrastTest, ReviveDefeatPanelAndOfflineReward) {
  // Away for an hour: the first hall offers the offline reward.
  engine.prefs().SetString("OfflineTime",
                           std::to_string(OfflineEarnings::NowTicks() - 60 * OfflineEarnings::kTicksPerMinute));
  BuildHall();
  RunSeconds(1.0);
  CheckTexts("offline reward", {"UIOffline"});
  CloseScreen("Game/UI/UIOffline");
  RunSeconds(0.5);
  // The revive offer over the match, its countdown running.
  Click("StartBtn");
  ASSERT_TRUE(RunUntil([&] { return main->GameStatus() == SBGameStatus::GameStatus::Play; }, 5.0));
  RunSeconds(1.0);
  Player()->gameObject().SetActive(false);
  ASSERT_NE(main->UIMgr()->CreateUIByPath<UIReLive>(UIReLive::kPath, true), nullptr);
  RunSeconds(0.8);
  CheckTexts("revive", {"UIReLive"});
  ExpectNoFailures();
}

TEST_F(ScreenContrastTest, DefeatPanel) {
  BuildHall();
  RunSeconds(1.0);
  Click("StartBtn");
  ASSERT_TRUE(RunUntil([&] { return main->GameStatus() == SBGameStatus::GameStatus::Play; }, 5.0));
  RunSeconds(2.0);
  Player()->OnBeDestroy(nullptr, "");
  ASSERT_TRUE(RunUntil([&] { return FindScreen<UISettle>(UISettle::kPath) != nullptr; }, 6.0));
  RunSeconds(2.0);
  CheckTexts("settle (defeat)", {"UISettle"});
  ExpectNoFailures();
}

}  // namespace
}  // namespace skyhull_test
