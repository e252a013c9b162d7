// Delayed calls by update count or game time.
#include "ads/dalay_do.h"

#include <utility>

#include "ads/ad_clock.h"

namespace OrvBasic::AD {

void DalayDo::DoFrame(int32_t f, std::function<void()> a) {
  DoItem item;
  item.type = 0;
  item.OnDo = std::move(a);
  item.int1 = f < 1 ? 1 : f;
  items.push_back(std::move(item));
}

void DalayDo::DoSecond(float s, std::function<void()> a) {
  DoItem item;
  item.type = 1;
  item.OnDo = std::move(a);
  item.float0 = ADGameTime() + s;
  items.push_back(std::move(item));
}

void DalayDo::OnUpdata() {
  // Take the due items out first: a call may add new items (a reload that closes again).
  std::vector<std::function<void()>> due;
  float now = ADGameTime();
  for (size_t i = 0; i < items.size();) {
    DoItem& item = items[i];
    bool run = false;
    if (item.type == 0) {
      run = ++item.int0 >= item.int1;
    } else {
      run = now > item.float0;
    }
    if (run) {
      due.push_back(std::move(item.OnDo));
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& a : due)
    if (a) a();
}

}  // namespace OrvBasic::AD
