// The list-based pickers' layouts: a dimmed backdrop, a title and a one-page-wide view over a
// strip of entries, dragged sideways and snapped to a page.
#include "ui/screens/sv_templates.h"

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui/screens/screen_style.h"
#include "ui/screens/sv_map_ctr.h"
#include "ui/screens/sv_map_item.h"
#include "ui/screens/sv_skin_ctr.h"
#include "ui/screens/sv_skin_item.h"

namespace {

// One page is as wide as the view, and wide enough for an entry swollen to 1.3 times 460.
constexpr float kPage = 600;
constexpr float kViewHeight = 1000;

// Builds the backdrop, title and view on a new root and puts the list `List` on the view.
template <class List>
engine::SceneObject* BuildListPicker(engine::Scene& scene, engine::Transform* parent, const char* name,
                                     const std::string& title) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, name);
  engine::Transform* t = &root->transform();
  Stretch(root);

  engine::Image* dim = MakeImage(scene, t, "Backdrop", kWhite, {0.03f, 0.04f, 0.09f, 0.92f});
  Stretch(&dim->gameObject());
  dim->raycastTarget(true);

  engine::Text* heading = MakeText(scene, t, "Title", title, kFontTitle, kText);
  Place(&heading->gameObject(), {0.5f, 1.0f}, {0, -300}, {1000, 120});

  // A transparent image on the view takes the drags.
  engine::Image* area = MakeImage(scene, t, "ScrollView", kWhite, {1, 1, 1, 0});
  auto* view = Place(&area->gameObject(), {0.5f, 0.5f}, {0, 40}, {kPage, kViewHeight});
  area->raycastTarget(true);
  area->gameObject().AddComponent<engine::RectMask>();
  auto* scroll = area->gameObject().AddComponent<engine::ScrollRect>();
  scroll->vertical(false);

  engine::SceneObject* strip = MakeObject(scene, &area->transform(), "Content");
  auto* content = static_cast<engine::RectTransform*>(&strip->transform());
  content->anchorMin({0, 0.5f});
  content->anchorMax({0, 0.5f});
  content->pivot({0, 0.5f});
  content->sizeDelta({kPage, kViewHeight});
  content->anchoredPosition({0, 0});
  scroll->content(content);
  scroll->viewport(view);

  auto* list = area->gameObject().AddComponent<List>();
  list->m_ScrollRect = scroll;
  list->m_pageWidth = kPage;
  list->m_durtingTime = 0.3f;
  return root;
}

}  // namespace

void RegisterListPickerTemplates(engine::Assets& assets) {
  assets.Register("Game/UI/SVSkin", [](engine::Scene& scene, engine::Transform* parent) {
    return BuildListPicker<SVSKinCtr>(scene, parent, "SVSkin", "Skins");
  });
  assets.Register("Game/UI/SVMap", [](engine::Scene& scene, engine::Transform* parent) {
    return BuildListPicker<SVMapCtr>(scene, parent, "SVMap", "Maps");
  });
  assets.Register(SVSKinCtr::kItemTemplate, BuildSVSkinItem);
  assets.Register(SVMapCtr::kItemTemplate, BuildSVMapItem);
}
