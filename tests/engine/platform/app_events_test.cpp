// AppEvents: pause and resume pairing, quit once, and listeners that unsubscribe mid-call.
#include "engine/platform/app_events.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

// Checks when AppEvents calls its listeners and when it stays silent. Pause and resume alternate
// whatever the number of raises, while quit is split into a request, which sets a flag, and a
// raise, which runs the listeners once. The later tests change the listener list from inside a
// raise or throw from a listener, and the last one reads the outcome through a Log listener.
TEST(AppEvents, PauseIsRaisedOnceUntilResumed) {
  AppEvents events;
  std::vector<std::string> calls;
  events.OnPause([&] { calls.push_back("pause"); });
  events.OnResume([&] { calls.push_back("resume"); });

  events.RaiseResume();  // nothing to resume from
  events.RaisePause();
  events.RaisePause();   // focus lost and minimised arrive together
  EXPECT_TRUE(events.paused());
  events.RaiseResume();
  events.RaiseResume();
  events.RaisePause();

  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "pause"}));
}

TEST(AppEvents, QuitIsRaisedOnceAndStopsTheLoop) {
  AppEvents events;
  int quits = 0;
  events.OnQuit([&] {
    ++quits;
    events.RaiseQuit();  // a listener shutting down again must not recurse
  });

  events.RequestQuit();
  EXPECT_TRUE(events.quitRequested());
  EXPECT_EQ(quits, 0);  // a request only stops the loop; whoever shuts down raises quit

  events.RaiseQuit();
  events.RaiseQuit();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(events.quitRaised());
}

TEST(AppEvents, RaisingQuitAlsoRequestsIt) {
  AppEvents events;
  events.RaiseQuit();
  EXPECT_TRUE(events.quitRequested());
}

TEST(AppEvents, RemovedListenersAreNotCalled) {
  AppEvents events;
  int calls = 0;
  int32_t id = events.OnPause([&] { ++calls; });
  events.OnPause([&] { calls += 10; });
  // Repeating a removal, or passing an arbitrary id, must leave the other listener in place. The
  // different step sizes tell which one ran: 10 means only the second.
  events.Remove(id);
  events.Remove(id);
  events.Remove(12345);
  events.RaisePause();
  EXPECT_EQ(calls, 10);
}

TEST(AppEvents, ListenersMayRemoveThemselvesAndOthersWhileCalled) {
  AppEvents events;
  std::vector<std::string> calls;
  // Both ids are declared ahead of the lambda because it captures them by reference and reads them
  // during the raise, after the assignments below have filled them in.
  int32_t self = 0, later = 0;
  self = events.OnPause([&] {
    calls.push_back("self");
    events.Remove(self);
    events.Remove(later);
  });
  events.OnPause([&] { calls.push_back("middle"); });
  later = events.OnPause([&] { calls.push_back("later"); });

  events.RaisePause();
  // Without a resume in between, the second pause would be swallowed and the list would end after
  // one "middle".
  events.RaiseResume();
  events.RaisePause();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "middle", "middle"}));
}

TEST(AppEvents, ListenerAddedWhileCalledWaitsForTheNextRaise) {
  AppEvents events;
  int added = 0;
  events.OnPause([&] { events.OnPause([&] { ++added; }); });
  events.RaisePause();
  EXPECT_EQ(added, 0);
  events.RaiseResume();
  events.RaisePause();
  // The second raise registers another inner listener, which waits in turn, so the count is 1 and
  // not 2.
  EXPECT_EQ(added, 1);
}

TEST(AppEvents, ThrowingListenerIsLoggedAndTheRestStillRun) {
  Log::BindMainThread();
  Log::SetConsole(false);
  std::vector<std::string> errors;
  int32_t listener = Log::AddListener([&](LogLevel level, std::string_view message, std::string_view) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  AppEvents events;
  bool secondRan = false;
  events.OnQuit([] { throw std::runtime_error("disk full"); });
  events.OnQuit([&] { secondRan = true; });
  events.RaiseQuit();
  // The listener writes to a local vector by reference, so it is removed before the ASSERT below
  // can leave the test early.
  Log::RemoveListener(listener);
  Log::SetConsole(true);

  EXPECT_TRUE(secondRan);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("disk full"), std::string::npos);
}

}  // namespace
}  // namespace engine
