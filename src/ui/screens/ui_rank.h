// UIRank: the leaderboard screen, opened from the hall. It shows the score board the data server
// sent (rank, nickname, country, score), ten rows a page, the player's own row highlighted and
// the player's place below when it is off the board, a country picker, and a clear offline
// state when no data server is set or it cannot be reached. It reads the run's RankBoard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "ui/framework/air_ui_base.h"

namespace engine {
class Image;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class RankBoard;

class UIRank : public OrvBasic::UI::AirUIBase {
 public:
  static constexpr int32_t kRowsPerPage = 10;

  struct Row {
    engine::Ref<engine::Image> back;
    engine::Ref<engine::Text> rank, nickName, country, score;
    bool own = false;  // highlighted as the player's own
  };
  // What a row shows, for reading the screen back.
  struct ShownRow {
    std::string rank, nickName, country, score;
    bool own = false;
  };

  std::vector<Row> rows;
  engine::Ref<engine::Text> statusTex;
  engine::Ref<engine::Text> countryTex;
  engine::Ref<engine::Text> pageTex;
  engine::Ref<engine::Text> ownTex;

  void Start() override;
  void OnDestroy() override;
  void OnButtonClickCallBack(const std::string& buttonName, engine::Button* button) override;

  int32_t page() const { return page_; }
  int32_t pageCount() const;
  // The rows as shown on the current page (empty rows left out).
  std::vector<ShownRow> ShownRows() const;
  // Redraws from the run's RankBoard.
  void Show();

  // "12", "12.5": a score as the board shows it.
  static std::string ScoreText(float score);

 private:
  RankBoard* Board() const;

  int32_t page_ = 0;
};

engine::SceneObject* BuildUIRank(engine::Scene& scene, engine::Transform* parent);
