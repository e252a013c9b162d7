// ADDemo: a bare test bench for the ad centre. It makes a centre without addresses or
// analytics on the stored configuration, pumps it every frame, logs every outcome, and shows
// in the debug overlay one button per rule: "Load:<id>", then "Loading:<id>" while the rule
// loads, then "Play:<id>" once it is ready. The ads it can show are those of the networks
// whose adapters are installed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/component.h"

namespace OrvBasic::AD {

class ADCenter;

class ADDemo : public engine::Component {
 public:
  enum class RuleState { Idle, Loading, Loaded };

  ADDemo() = default;
  // A copy makes a centre of its own when it wakes.
  ADDemo(const ADDemo& other) : Component(other), showPanel(other.showPanel) {}
  ~ADDemo() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Whether the panel is drawn while the overlay is up.
  bool showPanel = true;

  ADCenter* center() const { return center_.get(); }
  RuleState state(int32_t ruleId) const;
  // The overlay item key of a rule's button.
  static std::string ButtonKey(int32_t ruleId);

 private:
  void DrawPanel();
  void Press(int32_t ruleId);

  std::unique_ptr<ADCenter> center_;
  std::map<int32_t, RuleState> states_;
  int32_t panelId_ = 0;
};

}  // namespace OrvBasic::AD
