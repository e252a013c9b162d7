// The version label written into its Text when created.
#include "services/config/get_version_text.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::GetVersionText;

// The version settings are static and outlast a test, so the destructor puts plain values back.
class GetVersionTextTest : public skyhull_test::EngineTest {
 protected:
  ~GetVersionTextTest() override { GetVersionText::Settings("1.0", 0, 0); }
};

// Settings and the Text must both be in place before GetVersionText is added, since it writes on
// creation: 1.2, 19 and 1 become V1.2_K19_P1.
TEST_F(GetVersionTextTest, WritesTheLabelIntoItsText) {
  GetVersionText::Settings("1.2", 19, 1);
  engine::SceneObject* label = scene().CreateObject<engine::RectTransform>("version");
  auto* text = label->AddComponent<engine::Text>();
  label->AddComponent<GetVersionText>();
  EXPECT_EQ(text->text(), "V1.2_K19_P1");
}

TEST_F(GetVersionTextTest, WithoutATextItOnlyWarns) {
  skyhull_test::LogCapture log;
  scene().CreateObject("bare")->AddComponent<GetVersionText>();
  EXPECT_TRUE(log.Contains("no Text"));
}

}  // namespace
