// WebRun: canvas, input events and the animation-frame loop on emscripten's html5.h.
#include "engine/platform/web/web_run.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/app_events.h"
#include "engine/platform/log.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/world_renderer.h"

extern "C" void skyhull_console(int level, const char* text);

namespace engine {

namespace {

// A frame longer than this (a background tab, a debugger stop) counts as this much game time.
constexpr double kMaxFrameSeconds = 0.25;
// The first frame has no earlier timestamp to subtract from, so it is given this length.
constexpr double kFirstFrameSeconds = 1.0 / 60.0;

// One page event, kept until the next frame's input phase.
struct PageEvent {
  enum class Kind { Key, PointerMove, PointerButton, Touch, Scroll, Text, Pause, Resume, Quit };
  // Sets what key, pause and resume events need; the callbacks fill in the other fields for the
  // kinds that use them.
  explicit PageEvent(Kind k, Key k2 = Key::None, bool d = false) : kind(k), key(k2), down(d) {}
  Kind kind;
  Key key = Key::None;
  bool down = false;
  // The browser's identifier for a touch, which stays the same from the finger's landing to its
  // lifting.
  int64_t id = 0;
  float x = 0, y = 0;  // CSS pixels from the canvas's top-left corner
  // In wheel clicks, positive away from the user.
  float scroll = 0;
  std::string text;
};

// Works on the DOM's code string, which names a key's place on the keyboard and not the character
// it types, so bindings keep their place on other layouts. Unknown codes give Key::None.
Key KeyFromCode(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    // Relies on Key::A to Key::Z being consecutive: "KeyC" gives Key::A + 2. The digits and
    // function keys below rely on the same.
    return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
  }
  // "F11" gives n = 11 and so Key::F1 + 10, while "F0" and "F13" fall outside 1 to 12. "Fn" also
  // enters this branch and leaves it at the digit test.
  if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return Key::None;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    return Key::None;
  }
  static const struct {
    const char* code;
    Key key;
  } kNamed[] = {{"ArrowUp", Key::Up},         {"ArrowDown", Key::Down},       {"ArrowLeft", Key::Left},
                {"ArrowRight", Key::Right},   {"Space", Key::Space},          {"Enter", Key::Return},
                {"NumpadEnter", Key::Return}, {"Escape", Key::Escape},        {"Tab", Key::Tab},
                {"Backspace", Key::Backspace}, {"Delete", Key::Delete},       {"Insert", Key::Insert},
                {"Home", Key::Home},          {"End", Key::End},              {"PageUp", Key::PageUp},
                {"PageDown", Key::PageDown},  {"Minus", Key::Minus},          {"Equal", Key::Equals},
                {"Backquote", Key::Backquote}, {"ShiftLeft", Key::LeftShift}, {"ShiftRight", Key::RightShift},
                {"ControlLeft", Key::LeftCtrl}, {"ControlRight", Key::RightCtrl}, {"AltLeft", Key::LeftAlt},
                {"AltRight", Key::RightAlt}};
  for (const auto& named : kNamed)
    if (code == named.code) return named.key;
  return Key::None;
}

// Keys the page would otherwise act on (scrolling, focus moves) while the game has them.
bool KeepFromPage(Key key) {
  // The answer becomes OnKey's return value, and true makes emscripten cancel the browser's
  // default action. Keys not listed here keep their browser meaning.
  return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right || key == Key::Space ||
         key == Key::Tab || key == Key::Backspace || key == Key::PageUp || key == Key::PageDown;
}

}  // namespace

struct WebRun::State {
  Engine* engine = nullptr;
  WebRunOptions options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  WorldRenderer world;
  UIRenderer ui;
  StickSteering steering;
  // Filled by the callbacks in order of arrival and emptied by Apply, so input reaches the engine
  // at one point of the frame.
  std::vector<PageEvent> events;
  RenderStats last;
  // Timestamp of the previous frame in milliseconds; it has no meaning while first is true.
  double lastMs = 0;
  bool first = true;
  // Set at the end of a successful Open. Until then Frame does nothing and the destructor has
  // nothing to shut down.
  bool open = false;
  // Once set, Frame returns false, which ends the animation loop, and OnBeforeUnload raises no
  // further quit.
  bool stopped = false;
  int widthPx = 0;
  int heightPx = 0;
  double cssWidth = 0;
  double cssHeight = 0;
  double cssLeft = 0;  // the canvas's top-left corner in the page's viewport
  double cssTop = 0;
  std::function<void()> afterFirstFrame;

  // The canvas's CSS size and the device pixel ratio decide its pixel size.
  void FollowCanvasSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(options.canvas.c_str(), &w, &h);
    // The ratio is held at 1 or more, so a zoomed-out page does not lower the resolution below CSS
    // size. An 800x600 canvas at ratio 1.5 gets 1200x900 pixels; a collapsed canvas still gets
    // 1x1.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    cssWidth = w;
    cssHeight = h;
    // Read again on each call, because scrolling or a layout change moves the canvas without
    // changing its size. OnMouse subtracts this corner from clientX and clientY, which are
    // measured from the same viewport.
    cssLeft = EM_ASM_DOUBLE({ return document.querySelector(UTF8ToString($0)).getBoundingClientRect().left; },
                            options.canvas.c_str());
    cssTop = EM_ASM_DOUBLE({ return document.querySelector(UTF8ToString($0)).getBoundingClientRect().top; },
                           options.canvas.c_str());
    // Setting a canvas's size clears its drawing buffer even when the numbers are the same, so it
    // is done only on a real change.
    if (pw != widthPx || ph != heightPx) {
      emscripten_set_canvas_element_size(options.canvas.c_str(), pw, ph);
      widthPx = pw;
      heightPx = ph;
    }
  }

  // CSS pixels from the canvas's top-left to engine pixels from the bottom-left.
  Vector2 ToScreen(float x, float y) const {
    // Uses the measured sizes instead of the device pixel ratio, so rounding and the limits in
    // FollowCanvasSize are already counted. With 800x600 CSS pixels on 1600x1200, the point (100,
    // 50) becomes (200, 1100). A size of zero falls back to a factor of 1.
    const float sx = cssWidth > 0 ? static_cast<float>(widthPx / cssWidth) : 1.0f;
    const float sy = cssHeight > 0 ? static_cast<float>(heightPx / cssHeight) : 1.0f;
    return {x * sx, static_cast<float>(heightPx) - y * sy};
  }

  // Replays the queued events in the order they came, so a press and release between two frames
  // both reach the input. Positions are converted here, with the sizes Frame has just refreshed.
  void Apply(Input& input) {
    for (const PageEvent& e : events) {
      switch (e.kind) {
        case PageEvent::Kind::Key: input.SetKey(e.key, e.down); break;
        case PageEvent::Kind::PointerMove: input.SetPointerPosition(ToScreen(e.x, e.y)); break;
        case PageEvent::Kind::PointerButton:
          // The position goes first, so the press or release is registered where it happened even
          // if no move event came before it.
          input.SetPointerPosition(ToScreen(e.x, e.y));
          input.SetPointerButton(e.down);
          break;
        case PageEvent::Kind::Touch: input.SetTouch(e.id, ToScreen(e.x, e.y), e.down); break;
        case PageEvent::Kind::Scroll: input.AddScroll(e.scroll); break;
        case PageEvent::Kind::Text: input.AddText(e.text); break;
        case PageEvent::Kind::Pause:
          // Releases that happen while the page is hidden never arrive; a held key would stick.
          input.ReleaseAll();
          engine->appEvents().RaisePause();
          break;
        case PageEvent::Kind::Resume: engine->appEvents().RaiseResume(); break;
        case PageEvent::Kind::Quit: engine->appEvents().RaiseQuit(); break;
      }
    }
    events.clear();
  }
};

namespace {

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
  auto& s = *static_cast<WebRun::State*>(data);
  const Key key = KeyFromCode(e->code);
  // Auto-repeat does not count as a new press, but it still reaches the text branch below, so
  // holding a letter types it repeatedly.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat && key != Key::None) {
    s.events.emplace_back(PageEvent::Kind::Key, key, true);
  } else if (type == EMSCRIPTEN_EVENT_KEYUP && key != Key::None) {
    s.events.emplace_back(PageEvent::Kind::Key, key, false);
  }
  // Printable characters as typed text (one code point: e->key holds it as UTF-8).
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->ctrlKey && !e->metaKey && e->key[0] != '\0') {
    const size_t length = std::strlen(e->key);
    const auto lead = static_cast<unsigned char>(e->key[0]);
    // The first UTF-8 byte tells how long a single character is. "a" has length 1 as expected and
    // passes; "Enter" has 5 bytes where 'E' calls for 1, so named keys are not typed as text.
    const size_t expected = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == expected && lead >= 0x20) {
      PageEvent text{PageEvent::Kind::Text};
      text.text = e->key;
      s.events.push_back(std::move(text));
    }
  }
  return KeepFromPage(key) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  auto& s = *static_cast<WebRun::State*>(data);
  PageEvent event{type == EMSCRIPTEN_EVENT_MOUSEMOVE ? PageEvent::Kind::PointerMove : PageEvent::Kind::PointerButton};
  // Page coordinates less the canvas's place: moves and releases are heard on the whole window,
  // since a press that began on the canvas still owns them when the mouse leaves it.
  event.x = static_cast<float>(e->clientX - s.cssLeft);
  event.y = static_cast<float>(e->clientY - s.cssTop);
  event.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  // Button 0 is the main button. Presses and releases of the others are not queued and are left to
  // the page.
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  s.events.push_back(event);
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
  auto& s = *static_cast<WebRun::State*>(data);
  PageEvent event{PageEvent::Kind::Scroll};
  // A wheel click is about 100 CSS pixels (deltaMode 0) or 3 lines; positive away from the user.
  const double clicks = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0 : e->deltaY;
  // The DOM's deltaY is positive when scrolling down, so the sign is turned: -100 in pixel mode
  // becomes +1 click, and 3 lines become -1.
  event.scroll = static_cast<float>(-clicks);
  s.events.push_back(event);
  return EM_TRUE;
}

// Every touch callback keeps the browser from scrolling, zooming and sending mouse copies.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  auto& s = *static_cast<WebRun::State*>(data);
  const bool lifting = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event lists other fingers too; only those that landed, moved or lifted in this event are
    // queued.
    if (!t.isChanged) continue;
    PageEvent event{PageEvent::Kind::Touch};
    event.id = t.identifier;
    // targetX and targetY are already measured from the canvas, so unlike in OnMouse no corner is
    // subtracted.
    event.x = static_cast<float>(t.targetX);
    event.y = static_cast<float>(t.targetY);
    event.down = !lifting;
    s.events.push_back(event);
  }
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  auto& s = *static_cast<WebRun::State*>(data);
  // Leaving a tab can also blur the window, so OnFocus may queue a second Pause beside this one;
  // listeners can see pause or resume twice in a row.
  s.events.emplace_back(e->hidden ? PageEvent::Kind::Pause : PageEvent::Kind::Resume);
  return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
  auto& s = *static_cast<WebRun::State*>(data);
  s.events.emplace_back(type == EMSCRIPTEN_EVENT_BLUR ? PageEvent::Kind::Pause : PageEvent::Kind::Resume);
  return EM_FALSE;
}

// The page is going: quit is raised at once (not at the next frame, which never comes), so
// listeners store what they must while the page still runs.
const char* OnBeforeUnload(int, const void*, void* data) {
  auto& s = *static_cast<WebRun::State*>(data);
  // The open test also guards the engine pointer, which is null before Open. Setting stopped keeps
  // a later Frame from running after the quit.
  if (s.open && !s.stopped) {
    s.stopped = true;
    s.engine->appEvents().RaiseQuit();
  }
  // A null return lets the page close without a confirmation prompt.
  return nullptr;
}

EM_BOOL OnAnimationFrame(double nowMs, void* data) {
  // This callback is given the WebRun itself, while the input callbacks are given its State.
  // Returning EM_FALSE ends the loop.
  auto* run = static_cast<WebRun*>(data);
  return run->Frame(nowMs) ? EM_TRUE : EM_FALSE;
}

}  // namespace

void WebRun::RouteLogToConsole() {
  // The log's own console output is turned off so that messages are not shown twice.
  Log::SetConsole(false);
  Log::AddListener(
      [](LogLevel level, std::string_view message, std::string_view) {
        // A string_view need not end in NUL, so the message is copied before it is passed as a C
        // string.
        const std::string text(message);
        skyhull_console(static_cast<int>(level), text.c_str());
      },
      true);
}

WebRun::WebRun() : state_(std::make_unique<State>()) {}

WebRun::~WebRun() {
  State& s = *state_;
  // If Open was not called or failed, neither renderer was started and there is no context to
  // destroy.
  if (!s.open) return;
  // The renderers shut down before the context goes, while their GL objects can still be released.
  s.ui.Shutdown();
  s.world.Shutdown();
  if (s.context) emscripten_webgl_destroy_context(s.context);
}

// Frame updates this object after the frame's events have been applied, so its state belongs to
// the latest input.
StickSteering& WebRun::steering() { return state_->steering; }
const RenderStats& WebRun::lastFrameStats() const { return state_->last; }

// Makes the context, starts the renderers, registers the callbacks and measures the canvas, in
// that order. It keeps a pointer to the engine, which must therefore outlive this object's use.
// Returns false only when no WebGL 2 context can be made.
bool WebRun::Open(Engine& engine, const WebRunOptions& options) {
  State& s = *state_;
  s.engine = &engine;
  s.options = options;
  // As in the desktop window: a frame that falls behind runs at most a few catch-up steps.
  engine.clock().maximumFixedStepsPerFrame(Clock::kWindowedFixedSteps);
  // Taken from the stored copy of the options, not from the caller's.
  const char* canvas = s.options.canvas.c_str();

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  // The browser may discard the picture once it is shown, so Frame clears and draws the whole
  // canvas each time.
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  s.context = emscripten_webgl_create_context(canvas, &attributes);
  // Emscripten returns zero or a negative code, not a handle, on failure.
  if (s.context <= 0) {
    Log::Error("web: this browser cannot make a WebGL 2 context on " + s.options.canvas);
    return false;
  }
  // GL calls act on the current context, so this comes before the renderers start.
  emscripten_webgl_make_context_current(s.context);
  // A renderer that fails to start is logged but does not fail Open, so the engine and the other
  // renderer carry on.
  if (!s.world.Init()) Log::Error("web: the world renderer could not start; the world stays blank");
  if (!s.ui.Init()) Log::Error("web: the UI renderer could not start; the UI stays blank");

  // The callbacks receive the address of the State, which lives on the heap and does not move.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, OnKey);
  emscripten_set_mousedown_callback(canvas, &s, EM_TRUE, OnMouse);
  // Moves and releases outside the canvas still belong to a press that began on it.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(canvas, &s, EM_TRUE, OnWheel);
  emscripten_set_touchstart_callback(canvas, &s, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, &s, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, &s, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, &s, EM_TRUE, OnTouch);
  emscripten_set_visibilitychange_callback(&s, EM_TRUE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, OnFocus);
  emscripten_set_beforeunload_callback(&s, OnBeforeUnload);

  // Measured now so that the engine knows its screen size before the first Frame.
  s.FollowCanvasSize();
  engine.SetScreenSize(s.widthPx, s.heightPx);
  s.first = true;
  s.open = true;
  return true;
}

// Call after a successful Open: otherwise the first Frame returns false and the loop ends at once.
// It returns without waiting for a frame, and the loop holds a plain pointer to this object, which
// must live as long as the loop runs.
void WebRun::Start(std::function<void()> afterFirstFrame) {
  state_->afterFirstFrame = std::move(afterFirstFrame);
  emscripten_request_animation_frame_loop(OnAnimationFrame, this);
}

bool WebRun::Frame(double nowMs) {
  State& s = *state_;
  if (!s.open || s.stopped) return false;
  Engine& engine = *s.engine;
  // Timestamps are in milliseconds: 1000 then 1016 gives 0.016 s. The clamp turns a ten-second gap
  // into 0.25 s and a clock that steps back into 0.
  double dt = s.first ? kFirstFrameSeconds : (nowMs - s.lastMs) / 1000.0;
  dt = std::clamp(dt, 0.0, kMaxFrameSeconds);
  s.lastMs = nowMs;

  // Comes before the input is applied, because ToScreen converts with these sizes.
  s.FollowCanvasSize();
  if (s.widthPx != engine.screenWidth() || s.heightPx != engine.screenHeight()) {
    engine.SetScreenSize(s.widthPx, s.heightPx);
  }
  // Queued before Step so that this frame's step can use it. Steering is updated after Apply and
  // so reads the new touches and keys, not those of the frame before.
  engine.QueueInput([&s](Input& input) {
    s.Apply(input);
    s.steering.Update(input);
  });
  engine.Step(dt);

  RenderStats stats;
  // Set on every frame, since the canvas may have just changed size.
  glViewport(0, 0, s.widthPx, s.heightPx);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The world is drawn first so that the UI lies on top of it; both add to the same stats.
  s.world.Render(s.widthPx, s.heightPx, stats);
  s.ui.Render(s.widthPx, s.heightPx, stats);
  s.last = stats;

  if (s.first) {
    s.first = false;
    // Runs once, after the first frame has been stepped and drawn.
    if (s.afterFirstFrame) s.afterFirstFrame();
  }
  if (engine.appEvents().quitRequested()) {
    // Set before the quit is raised, so that OnBeforeUnload does not raise it again when the page
    // later closes.
    s.stopped = true;
    engine.appEvents().RaiseQuit();
    return false;
  }
  return true;
}

}  // namespace engine
