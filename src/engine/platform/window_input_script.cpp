// InputScript: parsing the timed lines and turning them into SDL events.
#include "engine/platform/window_input_script.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Splits on white space of every kind, so indentation, tabs and the "\r" of a CRLF line disappear.
// A blank line gives an empty list, and no word in the list is ever empty.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be the number: "1.5x" stops before the end and is refused, as is an empty
// word. from_chars also reads "inf" and "nan", which the isfinite test turns away.
bool Number(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Reads "270" as 270 points and "50%" as 0.5 with `share` set. The size limit applies to the
// number as written, before the division by 100, and keeps later rounding to SDL's 32-bit
// coordinates in range. A lone "%" leaves an empty word and fails.
bool Coordinate(std::string text, float& value, bool& share) {
  share = !text.empty() && text.back() == '%';
  if (share) text.pop_back();
  double v = 0;
  if (!Number(text, v) || std::fabs(v) > 1e6) return false;
  value = static_cast<float>(share ? v / 100.0 : v);
  return true;
}

// Window points, not drawable pixels, because SDL's mouse events are in points. Without a window
// both sizes are 0, so shares resolve to 0.
void WindowPoints(SDL_Window* window, float& width, float& height) {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  width = static_cast<float>(w);
  height = static_cast<float>(h);
}

// Shares are worked out when an event plays, not when it is parsed, so they follow a resized
// window: 70% across a window 540 points wide is x = 378. X and Y may mix the two forms.
void Resolve(const InputScript::Position& p, SDL_Window* window, float& x, float& y) {
  float w = 0, h = 0;
  WindowPoints(window, w, h);
  x = p.xShare ? p.x * w : p.x;
  y = p.yShare ? p.y * h : p.y;
}

Uint32 WindowId(SDL_Window* window) { return window ? SDL_GetWindowID(window) : 0; }

// Where the mixer's output stood when an event was sent, so a capture of the sound can be
// lined up with the script: " (audio frame N)", or nothing while no mixer is open.
std::string AudioFrameNote() {
  const int64_t frame = Audio::MixedFrames();
  return frame >= 0 ? " (audio frame " + std::to_string(frame) + ")" : std::string();
}

// `held` fills the button mask that a real mouse reports while dragging. SDL copies the event into
// its queue, so a local one is enough.
void PushMotion(SDL_Window* window, float x, float y, bool held) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId(window);
  e.motion.which = 0;
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  e.motion.x = static_cast<Sint32>(std::lround(x));
  e.motion.y = static_cast<Sint32>(std::lround(y));
  SDL_PushEvent(&e);
}

// The leading motion carries the button state from before the change: not held ahead of a press,
// still held ahead of a release.
void PushButton(SDL_Window* window, float x, float y, bool down) {
  // A press lands where the pointer is, so the pointer moves there first as a real mouse would.
  PushMotion(window, x, y, !down);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = WindowId(window);
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(x));
  e.button.y = static_cast<Sint32>(std::lround(y));
  SDL_PushEvent(&e);
}

// `repeat` stays 0 so the event reads as a fresh press, not as the keyboard's auto-repeat. The key
// symbol is looked up from the scancode through the current keyboard layout.
void PushKey(SDL_Window* window, int32_t scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = WindowId(window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = 0;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

// An unknown name gives SDL_SCANCODE_UNKNOWN, which Parse uses to refuse the line; Play can
// therefore look the name up again without checking.
int32_t ScancodeOf(const std::string& name) {
  // SDL's key names are what a person reads on the key ("A", "F11", "Return"); single letters
  // are matched without regard to case.
  SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  return static_cast<int32_t>(code);
}

}  // namespace

// Works line by line into a local list and hands it to `events_` only after the last line has
// passed. The first faulty line ends the parse.
bool InputScript::Parse(std::string_view text, std::string* error) {
  // A half-read script would play a different run than the one written: keep none of it.
  events_.clear();
  // Playback state belongs to the old script: a stale index would skip the first events of the new
  // one, and leftover glides or releases would send ups it never asked for.
  next_ = 0;
  glides_.clear();
  releases_.clear();
  std::vector<Event> parsed;
  // Returns false so that each check can report and leave in one statement. `error` may be null.
  auto fail = [&](int32_t line, const std::string& what) {
    if (error) *error = "input script line " + std::to_string(line) + ": " + what;
    return false;
  };
  int32_t lineNo = 0;
  size_t start = 0;
  // The `<=` lets an empty text or the empty piece after a final newline go through once as a
  // blank line. The breaks on `end == text.size()` stop the loop there.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    const std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    Event e;
    e.line = lineNo;
    if (!Number(w[0], e.time) || e.time < 0) return fail(lineNo, "\"" + w[0] + "\" is not a time in seconds");
    if (w.size() < 2) return fail(lineNo, "an action is missing after the time");
    const std::string& action = w[1];
    // Counts the words after the action, so the arguments start at w[2].
    const size_t args = w.size() - 2;
    // Reads w[at] and w[at + 1] unchecked. Callers must test `args` first, and the
    // short-circuiting || in the conditions below does that.
    auto position = [&](size_t at, Position& p) {
      return Coordinate(w[at], p.x, p.xShare) && Coordinate(w[at + 1], p.y, p.yShare);
    };
    if (action == "move" || action == "down" || action == "up" || action == "tap") {
      e.action = action == "move" ? Action::Move : action == "down" ? Action::Down : action == "up" ? Action::Up : Action::Tap;
      if (args != 2 || !position(2, e.from)) return fail(lineNo, action + " wants a position: X Y");
    } else if (action == "drag") {
      e.action = Action::Drag;
      // The five arguments are w[2] to w[6]. Zero seconds is allowed, and a drag may last at most
      // 86400 seconds.
      if (args != 5 || !position(2, e.from) || !position(4, e.to) || !Number(w[6], e.seconds) || e.seconds < 0 ||
          e.seconds > 86400)
        return fail(lineNo, "drag wants X1 Y1 X2 Y2 SECONDS");
    } else if (action == "click" || action == "expect") {
      e.action = action == "click" ? Action::Click : Action::Expect;
      // A name is a single word here, since the line was split at white space; an object with a
      // space in its name cannot be written.
      if (args != 1) return fail(lineNo, action + " wants one object name");
      e.name = w[2];
    } else if (action == "key") {
      e.action = Action::Key;
      if (args < 1 || args > 2) return fail(lineNo, "key wants a key name and optionally down, up or tap");
      e.name = w[2];
      // Checked while parsing so that a misspelt key stops the run at its start instead of going
      // unnoticed later.
      if (ScancodeOf(e.name) == SDL_SCANCODE_UNKNOWN) return fail(lineNo, "unknown key \"" + e.name + "\"");
      // Without a third word the event keeps its default mode, Tap.
      if (args == 2) {
        if (w[3] == "down") {
          e.keyMode = KeyMode::Down;
        } else if (w[3] == "up") {
          e.keyMode = KeyMode::Up;
        } else if (w[3] == "tap") {
          e.keyMode = KeyMode::Tap;
        } else {
          return fail(lineNo, "key mode must be down, up or tap, not \"" + w[3] + "\"");
        }
      }
    } else if (action == "quit") {
      e.action = Action::Quit;
      if (args != 0) return fail(lineNo, "quit takes no arguments");
    } else {
      return fail(lineNo, "unknown action \"" + action + "\"");
    }
    parsed.push_back(std::move(e));
    if (end == text.size()) break;
  }
  // Play walks the list with one index and stops at the first event not yet due, so times must
  // ascend. Stability keeps a "down" ahead of an "up" written below it with the same time.
  std::stable_sort(parsed.begin(), parsed.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
  events_ = std::move(parsed);
  return true;
}

bool InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "input script " + path + " cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

// Having played the last event is not enough: a drag may still be gliding, or a tap may still owe
// its release.
bool InputScript::finished() const { return next_ >= events_.size() && glides_.empty() && releases_.empty(); }

bool InputScript::FindUIObject(const std::string& name, SDL_Window* window, float& x, float& y) {
  Engine* engine = Engine::TryGet();
  if (!engine) return false;
  SceneObject* object = engine->scene().Find(name);
  if (!object || !object->activeInHierarchy()) return false;
  auto* rect = dynamic_cast<RectTransform*>(&object->transform());
  Canvas* canvas = object->GetComponentInParent<Canvas>();
  if (!rect || !canvas) return false;
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even when the
  // rectangle is rotated.
  Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  // With an event camera the corners are world positions and need projecting; without one they are
  // taken as screen pixels already.
  if (Camera* camera = canvas->eventCamera()) centre = camera->WorldToScreenPoint(centre);
  // Screen pixels from the bottom-left to window points from the top-left.
  int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
  if (window) {
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
  }
  // With a 1080x1920 drawable on a 540x960 window the scale is 2, so a centre at pixel (540, 480)
  // becomes x = 270 and y = (1920 - 480) / 2 = 720. Without a window the scale is 1 and the
  // engine's screen height stands in.
  const float scale = pointsW > 0 && pixelsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.0f;
  const float height = pixelsH > 0 ? static_cast<float>(pixelsH) : static_cast<float>(engine->screenHeight());
  x = centre.x / scale;
  y = (height - centre.y) / scale;
  // A projection can yield infinity or NaN, which must not reach the rounding to event
  // coordinates.
  return std::isfinite(x) && std::isfinite(y);
}

// The order is releases, glides, then newly due events. Taps and drags begun in this call are
// queued last, so their next step waits for the next call.
void InputScript::Play(double now, SDL_Window* window) {
  // Last frame's taps come up first, so a tap spans exactly one frame.
  for (const Release& r : releases_) {
    if (r.key) {
      PushKey(window, r.scancode, false);
    } else {
      PushButton(window, r.x, r.y, false);
    }
  }
  releases_.clear();

  for (auto it = glides_.begin(); it != glides_.end();) {
    // A drag of zero seconds counts as complete at once, which also avoids dividing by zero: down
    // in one frame, up at the end point in the next.
    const double t = it->seconds > 0 ? std::clamp((now - it->start) / it->seconds, 0.0, 1.0) : 1.0;
    const float x = it->x0 + static_cast<float>(t) * (it->x1 - it->x0);
    const float y = it->y0 + static_cast<float>(t) * (it->y1 - it->y0);
    // At t = 1 the position is the end point itself, and PushButton moves the pointer there before
    // letting go, so a long frame cannot leave the drag short.
    if (t >= 1.0) {
      PushButton(window, x, y, false);
      it = glides_.erase(it);
    } else {
      PushMotion(window, x, y, true);
      ++it;
    }
  }

  // Everything due is played in one call, so after a long frame several events may share a frame,
  // still in script order.
  while (next_ < events_.size() && events_[next_].time <= now) {
    const Event& e = events_[next_++];
    float x = 0, y = 0;
    // Actions without a position resolve the default 0,0 here, and a successful Click or Expect
    // lookup overwrites it.
    Resolve(e.from, window, x, y);
    switch (e.action) {
      case Action::Move: PushMotion(window, x, y, false); break;
      case Action::Down: PushButton(window, x, y, true); break;
      case Action::Up: PushButton(window, x, y, false); break;
      case Action::Tap:
        PushButton(window, x, y, true);
        releases_.push_back({false, 0, x, y});
        break;
      case Action::Drag: {
        PushButton(window, x, y, true);
        Glide g;
        // Counts from the scripted time, not from `now`, so a drag that starts late in a frame
        // still ends on schedule.
        g.start = e.time;
        g.seconds = e.seconds;
        g.x0 = x;
        g.y0 = y;
        // The end point is fixed in points when the drag starts; resizing the window during the
        // glide does not move it.
        Resolve(e.to, window, g.x1, g.y1);
        glides_.push_back(g);
        break;
      }
      case Action::Click:
        if (FindUIObject(e.name, window, x, y)) {
          Log::Info("input script: click " + e.name + " at " + std::to_string(std::lround(x)) + "," +
                    std::to_string(std::lround(y)) + AudioFrameNote());
          PushButton(window, x, y, true);
          releases_.push_back({false, 0, x, y});
        } else {
          Log::Warning("input script line " + std::to_string(e.line) + ": no active UI object \"" + e.name + "\"");
        }
        break;
      case Action::Expect:
        if (FindUIObject(e.name, window, x, y)) {
          Log::Info("input script: " + e.name + " is shown");
        } else {
          Log::Warning("input script line " + std::to_string(e.line) + ": " + e.name + " is not shown");
        }
        break;
      case Action::Key: {
        const int32_t code = ScancodeOf(e.name);
        if (e.keyMode != KeyMode::Up) Log::Info("input script: key " + e.name + AudioFrameNote());
        if (e.keyMode != KeyMode::Up) PushKey(window, code, true);
        if (e.keyMode == KeyMode::Up) PushKey(window, code, false);
        // The release keeps the scancode, so the next call needs no name lookup.
        if (e.keyMode == KeyMode::Tap) releases_.push_back({true, code, 0, 0});
        break;
      }
      case Action::Quit: {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        break;
      }
    }
  }
}

}  // namespace engine
