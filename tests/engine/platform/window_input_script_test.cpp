// InputScript: what a script line means, and the faults that stop it with the line named.
#include "engine/platform/window_input_script.h"

#include <gtest/gtest.h>

using engine::InputScript;

// Passes script text to the parser and checks the resulting event list, or the error text when a
// line is refused. Good text ends as events ordered by time, whatever order the lines came in; bad
// text must yield a message and an empty list. Loading from a path is covered by its failure only.
TEST(InputScript, ParsesEveryActionAndSortsByTime) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("# header\n"
                           "\n"
                           "3 drag 10 20 50% 90% 2.5\n"
                           "1.5 click StartBtn\n"
                           "2 expect ResetBtn\n"
                           "  0.25 tap 5 6   \n"
                           "4 key D down\n"
                           "4 key F11\n"
                           "9 quit",
                           &error))
      << error;
  const auto& e = script.events();
  // Nine lines less the comment and the blank one; by time they run 0.25, 1.5, 2, 3, 4, 4, 9.
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].action, InputScript::Action::Tap);
  EXPECT_DOUBLE_EQ(e[0].time, 0.25);
  EXPECT_EQ(e[1].name, "StartBtn");
  EXPECT_EQ(e[2].action, InputScript::Action::Expect);
  EXPECT_EQ(e[3].action, InputScript::Action::Drag);
  // A percentage is held as a fraction with xShare set, while the plain 10 of the start point
  // leaves it unset.
  EXPECT_FLOAT_EQ(e[3].to.x, 0.5f);
  EXPECT_TRUE(e[3].to.xShare);
  EXPECT_FALSE(e[3].from.xShare);
  EXPECT_DOUBLE_EQ(e[3].seconds, 2.5);
  EXPECT_EQ(e[3].line, 3);
  EXPECT_EQ(e[4].keyMode, InputScript::KeyMode::Down);
  EXPECT_EQ(e[5].keyMode, InputScript::KeyMode::Tap) << "equal times keep file order";
  EXPECT_EQ(e[6].action, InputScript::Action::Quit);
  EXPECT_FALSE(script.finished());
}

TEST(InputScript, FaultsNameTheLineAndKeepNothing) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"abc tap 1 2", "line 1"},
      {"-1 tap 1 2", "not a time"},
      {"1", "action is missing"},
      {"1 tap 1", "wants a position"},
      {"1 tap 1 two", "wants a position"},
      {"1 drag 1 2 3 4", "drag wants"},
      {"1 drag 1 2 3 4 -1", "drag wants"},
      {"1 key NoSuchKey", "unknown key"},
      {"1 key A sideways", "key mode"},
      {"1 fly 1 2", "unknown action"},
      {"1 quit now", "no arguments"},
      {"1 expect", "wants one object name"},
      {"# ok\n1 tap 1 2\n2 tap x y", "line 3"},
  };
  for (const Case& c : cases) {
    InputScript script;
    // Fills the script first, so the empty list below proves that a failed parse also drops
    // earlier events.
    ASSERT_TRUE(script.Parse("1 tap 1 2", nullptr));
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    EXPECT_TRUE(script.events().empty()) << "a broken script leaves nothing to play";
  }
}

TEST(InputScript, MissingFileIsAnError) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(script.Load("/nonexistent/skyhull/input.txt", &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}
