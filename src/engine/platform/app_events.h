// Application pause, resume and quit notifications, and the quit request that stops the frame
// loop. Fed by the platform pump; subscribed to by services that must save or go quiet.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace engine {

class AppEvents {
 public:
  using Callback = std::function<void()>;

  // Each returns an id for Remove. Ids are unique across the three kinds and never reused.
  int32_t OnPause(Callback callback);
  int32_t OnResume(Callback callback);
  int32_t OnQuit(Callback callback);
  // Safe at any time, also from inside a callback (its own or another's); an unknown id does
  // nothing. A listener removed during a notification is not called for the rest of it.
  void Remove(int32_t id);

  // Pause is raised once until the next resume; a resume without a pause before it is ignored,
  // because focus-gained arrives at start-up and after every pause source alike.
  void RaisePause();
  void RaiseResume();
  bool paused() const { return paused_; }

  // Quit listeners run at most once per run, however often this is called. Raising quit also
  // requests it.
  void RaiseQuit();
  bool quitRaised() const { return quitRaised_; }

  // The frame loop stops after the current frame once this is set.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  struct Listener {
    Callback callback;
    bool removed = false;
  };
  using ListenerMap = std::map<int32_t, Listener>;

  int32_t Add(ListenerMap& listeners, Callback callback);
  void Raise(ListenerMap& listeners, const char* what);
  void Sweep();

  // std::map nodes do not move, so a callback can add listeners while it runs; removals are
  // only marked during a notification and swept when the outermost one ends.
  ListenerMap pause_;
  ListenerMap resume_;
  ListenerMap quit_;
  int32_t nextId_ = 1;
  int32_t raiseDepth_ = 0;
  bool paused_ = false;
  bool quitRaised_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
