// DalayDo: a unit's own list of delayed calls, run from the unit's update: after a number of
// updates (DoFrame) or once game time has passed a point (DoSecond; a paused game postpones it).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace OrvBasic::AD {

class DalayDo {
 public:
  struct DoItem {
    int32_t type = 0;  // 0 counts updates, 1 waits for game time
    std::function<void()> OnDo;
    float float0 = 0;  // type 1: the game time after which it runs
    int32_t int0 = 0;  // type 0: updates counted so far
    int32_t int1 = 0;  // type 0: updates to wait for
  };

  // Runs `a` on the f-th update from now (the first when f is 1 or less).
  void DoFrame(int32_t f, std::function<void()> a);
  // Runs `a` at the first update after game time now + s.
  void DoSecond(float s, std::function<void()> a);
  void OnUpdata();

  size_t count() const { return items.size(); }

 private:
  std::vector<DoItem> items;
};

}  // namespace OrvBasic::AD
