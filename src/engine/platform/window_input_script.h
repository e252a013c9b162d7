// InputScript: timed pointer and key events played into a window through SDL's own event
// queue (SDL_PushEvent), so scripted runs take exactly the path a person's input takes.
//
// Script format (a text file, UTF-8): one event per line, "<seconds> <action> <arguments>".
// Seconds count from the start of the windowed run, on the same clock as --at and --exit-at;
// lines are played in time order (file order among equal times). Blank lines and lines whose
// first non-blank character is # are ignored. A position is two numbers, X then Y, in window
// points from the top-left corner; a number written with a trailing % is that share of the
// window's width (X) or height (Y), so "50% 90%" is the middle near the bottom.
//
//   0.5  move X Y                 the pointer moves, no button held
//   1.0  down X Y                 the left button goes down at X Y
//   1.2  up X Y                   and comes up there
//   2.0  tap X Y                  down now, up on the next frame
//   3.0  drag X1 Y1 X2 Y2 S       down at the first point, glides to the second over S seconds
//                                 (one motion a frame), up there
//   4.0  click NAME               a tap at the centre of the active UI object NAME (the first
//                                 one by that name in the scene; "a/b" walks a path); when
//                                 there is none, a warning is logged and nothing is pressed
//   5.0  key NAME [down|up|tap]   a keyboard key by SDL's key name ("A", "D", "F11", "Return",
//                                 "Escape"); tap (down now, up next frame) when not given
//   5.5  expect NAME              logs whether the UI object NAME is shown now ("input
//                                 script: NAME is shown" or a warning "... NAME is not shown"),
//                                 so a run's log tells which screens were reached
//   6.0  quit                     asks the window to close, as its close button does
//
// Example, a 20-second steer to the upper right after pressing a button:
//   1.0   click StartBtn
//   4.0   drag 50% 75% 70% 60% 20
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace engine {

class InputScript {
 public:
  struct Position {
    float x = 0, y = 0;
    bool xShare = false, yShare = false;  // written with %: a share of the window's size
  };
  enum class Action { Move, Down, Up, Tap, Drag, Click, Expect, Key, Quit };
  enum class KeyMode { Tap, Down, Up };
  struct Event {
    double time = 0;
    Action action = Action::Move;
    Position from, to;
    double seconds = 0;  // drag length
    std::string name;    // click target or key name
    KeyMode keyMode = KeyMode::Tap;
    int32_t line = 0;
  };

  // Replaces the script. On an error nothing is kept and `error` names the line and the fault.
  bool Parse(std::string_view text, std::string* error);
  bool Load(const std::string& path, std::string* error);

  const std::vector<Event>& events() const { return events_; }
  // Every event played and every glide and tap finished.
  bool finished() const;

  // Pushes the SDL events of everything due at run time `now` (seconds), and the next step of
  // glides under way, addressed to `window`. Call once per frame before the event pump.
  void Play(double now, SDL_Window* window);

  // Where a UI object's centre lies, in window points from the top-left; false when the scene
  // has no active object by that name or it has no rectangle on a canvas.
  static bool FindUIObject(const std::string& name, SDL_Window* window, float& x, float& y);

 private:
  struct Glide {
    double start = 0, seconds = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct Release {
    bool key = false;
    int32_t scancode = 0;
    float x = 0, y = 0;
  };

  std::vector<Event> events_;
  size_t next_ = 0;
  std::vector<Glide> glides_;
  std::vector<Release> releases_;  // ups of taps, sent one frame after their downs
};

}  // namespace engine
