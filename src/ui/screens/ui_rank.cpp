// UIRank: the leaderboard's pages, its offline state and its country picker.
#include "ui/screens/ui_rank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/country_codes.h"
#include "game/flow/game_main.h"
#include "game/flow/rank_board.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/screen_style.h"

namespace {

constexpr engine::Color kRowColor{0.16f, 0.20f, 0.33f, 0.85f};
// The player's own row gets this bright plate, and Show() pairs it with the dark ink so the text
// still reads.
constexpr engine::Color kOwnRowColor{0.95f, 0.62f, 0.12f, 0.95f};

}  // namespace

// Looked up afresh on each call rather than kept, and null when there is no game or the game has
// no rank board, so each caller has to test the result.
RankBoard* UIRank::Board() const {
  GameMain* main = ScreenGame(*this);
  return main != nullptr ? main->RankBoard() : nullptr;
}

// Whole scores lose their decimals and others are rounded to one: 12 gives "12", 12.5 gives "12.5"
// and 12.04 gives "12.0". From 1.0e9 up even a whole score takes the "%.1f" form. snprintf cuts
// anything longer than 31 characters instead of overrunning the buffer.
std::string UIRank::ScoreText(float score) {
  char text[32];
  if (std::floor(score) == score && std::fabs(score) < 1.0e9f) std::snprintf(text, sizeof(text), "%.0f", score);
  else std::snprintf(text, sizeof(text), "%.1f", score);
  return text;
}

void UIRank::Start() {
  RankBoard* board = Board();
  if (board != nullptr) {
    // The handler stored in the board reaches the screen through a Ref and tests it on each call,
    // instead of holding a bare this.
    engine::Ref<UIRank> self(this);
    board->changed = [self] {
      if (UIRank* screen = self.Get()) screen->Show();
    };
    // Asked for only after the handler is in place, so that a change reported during the call
    // itself still redraws the screen.
    board->Refresh();
  }
  // Draws the present state at once, which also covers the case without a board, where no handler
  // will ever call Show().
  Show();
}

void UIRank::OnDestroy() {
  if (RankBoard* board = Board()) board->changed = nullptr;
  AirUIBase::OnDestroy();
}

// Rounds up, so a partly filled last page counts: at 10 rows a page, 21 entries would give (21 +
// 9) / 10 = 3. The result is at least 1 even with no list, which keeps the upper bound pageCount()
// - 1 of the clamps from going below 0.
int32_t UIRank::pageCount() const {
  RankBoard* board = Board();
  const GameRankList* list = board != nullptr && board->online() ? board->board() : nullptr;
  if (list == nullptr || list->list.empty()) return 1;
  return static_cast<int32_t>((list->list.size() + kRowsPerPage - 1) / kRowsPerPage);
}

void UIRank::OnButtonClickCallBack(const std::string& buttonName, engine::Button*) {
  RankBoard* board = Board();
  if (buttonName == "PrevPage" || buttonName == "NextPage") {
    const int32_t count = pageCount();
    // Paging stops at both ends instead of wrapping round.
    page_ = std::clamp(page_ + (buttonName == "NextPage" ? 1 : -1), 0, count - 1);
    Show();
  } else if ((buttonName == "CountryLeft" || buttonName == "CountryRight") && board != nullptr) {
    board->SelectCountry(CountryCodes::Step(board->countryID(), buttonName == "CountryRight" ? 1 : -1));
    Show();
  }
}

// Reads back what the widgets hold, not the board's data, so it reflects the last Show(). Rows
// hidden there are skipped, and a missing text widget yields an empty string.
std::vector<UIRank::ShownRow> UIRank::ShownRows() const {
  std::vector<ShownRow> shown;
  for (const Row& row : rows) {
    engine::Image* back = row.back.Get();
    if (back == nullptr || !back->gameObject().activeSelf()) continue;
    ShownRow s;
    s.rank = row.rank ? row.rank->text() : "";
    s.nickName = row.nickName ? row.nickName->text() : "";
    s.country = row.country ? row.country->text() : "";
    s.score = row.score ? row.score->text() : "";
    s.own = row.own;
    shown.push_back(std::move(s));
  }
  return shown;
}

// Rewrites the whole screen from the board's current state, so it can be called at any time and
// repeatedly. Apart from the widgets it changes only page_ and the rows' own flags.
void UIRank::Show() {
  RankBoard* board = Board();
  if (engine::Text* t = countryTex.Get()) {
    t->text(std::string("Country ") + std::string(CountryCodes::Alpha2(board != nullptr ? board->countryID() : 0)));
  }
  // A non-null list implies a non-null board, which the row loop relies on when it calls
  // board->machine().
  const GameRankList* list = board != nullptr && board->online() ? board->board() : nullptr;
  std::string status;
  // The first matching case wins. An unreachable server does not clear the list, so the rows below
  // are still filled from the last board while the status says so.
  if (board == nullptr || !board->online()) {
    status = "Offline: no data server is set";
  } else if (board->state() == RankBoard::State::Unreachable) {
    status = list != nullptr ? "Offline: showing the last board" : "Offline: the data server cannot be reached";
  } else if (list == nullptr) {
    status = "Loading...";
  } else if (list->list.empty()) {
    status = "No scores yet: play a match";
  }
  if (engine::Text* t = statusTex.Get()) {
    t->text(status);
    t->gameObject().SetActive(!status.empty());
  }

  // The list may have become shorter since the page was chosen: on page_ 2 with only one page
  // left, this falls back to 0.
  page_ = std::clamp(page_, 0, pageCount() - 1);
  // With 10 rows a page, page_ 2 would start at entry 20, and row 3 would show entry 23.
  const size_t first = static_cast<size_t>(page_) * kRowsPerPage;
  bool ownShown = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    engine::Image* back = row.back.Get();
    if (back == nullptr) continue;
    const size_t at = first + i;
    const bool used = list != nullptr && at < list->list.size();
    back->gameObject().SetActive(used);
    if (!used) continue;
    const GameRankListInfo& info = list->list[at];
    // An entry is the player's own by machine or by rank. The empty and zero tests keep entries
    // without a machine, and a player without a rank, from matching by accident.
    const bool own = (!info.Machine.empty() && info.Machine == board->machine()) ||
                     (list->UserRank > 0 && info.Rank == list->UserRank);
    ownShown = ownShown || own;
    row.own = own;
    back->color(own ? kOwnRowColor : kRowColor);
    const engine::Color ink = own ? ScreenStyle::kTextDark : ScreenStyle::kText;
    auto set = [&ink](engine::Ref<engine::Text>& text, const std::string& value) {
      if (engine::Text* t = text.Get()) {
        t->text(value);
        // Row widgets are reused for other entries, so the ink is set every time, or a former own
        // row would keep its dark text.
        t->color(ink);
      }
    };
    set(row.rank, std::to_string(info.Rank));
    set(row.nickName, info.NickName.empty() ? "-" : info.NickName);
    set(row.country, std::string(CountryCodes::Alpha2(info.CountryID)));
    set(row.score, ScoreText(info.Num));
  }
  if (engine::Text* t = pageTex.Get()) t->text(std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
  if (engine::Text* t = ownTex.Get()) {
    std::string own;
    // ownShown covers the current page only, so this line appears whenever the player's row is on
    // another page or not in the list.
    if (list != nullptr && !ownShown) {
      own = list->UserRank > 0 ? "You: #" + std::to_string(list->UserRank) + "  " + ScoreText(list->UserNum)
                               : "You are not on the board yet";
    }
    t->text(own);
  }
}

// The names of the country and page buttons are the strings OnButtonClickCallBack compares, so
// both must change together.
engine::SceneObject* BuildUIRank(engine::Scene& scene, engine::Transform* parent) {
  using namespace ScreenStyle;
  engine::SceneObject* root = MakeObject(scene, parent, "UIRank");
  Stretch(root);
  auto* screen = root->AddComponent<UIRank>();
  engine::Image* dim = MakeImage(scene, &root->transform(), "Backdrop", kWhite, {0.03f, 0.04f, 0.09f, 0.92f});
  Stretch(&dim->gameObject());
  dim->raycastTarget(true);

  engine::Image* panel = MakePanel(scene, &root->transform(), "Panel", kPanel, true);
  Place(&panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {1000, 1640});
  engine::Transform* p = &panel->gameObject().transform();
  engine::Text* title = MakeText(scene, p, "Title", "LEADERBOARD", kFontTitle, kGold);
  Place(&title->gameObject(), {0.5f, 1.0f}, {0, -90}, {900, 110});

  engine::Button* left = MakeButton(scene, p, "CountryLeft", "<", kButtonQuiet);
  Place(&left->gameObject(), {0.5f, 1.0f}, {-300, -210}, {110, 90});
  engine::Button* right = MakeButton(scene, p, "CountryRight", ">", kButtonQuiet);
  Place(&right->gameObject(), {0.5f, 1.0f}, {300, -210}, {110, 90});
  engine::Text* country = MakeText(scene, p, "CountryTex", "Country --", kFontBody);
  Place(&country->gameObject(), {0.5f, 1.0f}, {0, -210}, {460, 90});
  screen->countryTex = country;

  // Column centres measured from the middle, shared by the headings and the row cells. They line
  // up because each row is itself centred in the panel. The last column ends at 360 + 100 = 460,
  // exactly half the row's width of 920.
  const float columns[] = {-380.0f, -110.0f, 190.0f, 360.0f};
  const float widths[] = {120.0f, 420.0f, 140.0f, 200.0f};
  const char* heads[] = {"#", "NAME", "FROM", "SCORE"};
  for (int c = 0; c < 4; ++c) {
    engine::Text* head = MakeText(scene, p, std::string("Head") + std::to_string(c), heads[c], kFontSmall, kTextDim);
    Place(&head->gameObject(), {0.5f, 1.0f}, {columns[c], -310}, {widths[c], 60});
  }
  for (int32_t i = 0; i < UIRank::kRowsPerPage; ++i) {
    // Rows are 88 high at a step of 94, leaving a gap of 6: row 0 sits at -380, row 1 at -474.
    const float y = -380.0f - 94.0f * static_cast<float>(i);
    engine::Image* back = MakePanel(scene, p, "Row" + std::to_string(i), kRowColor);
    Place(&back->gameObject(), {0.5f, 1.0f}, {0, y}, {920, 88});
    engine::Transform* b = &back->gameObject().transform();
    UIRank::Row row;
    row.back = back;
    // Same order as names, columns and widths, since one index walks all four.
    engine::Ref<engine::Text>* cells[] = {&row.rank, &row.nickName, &row.country, &row.score};
    const char* names[] = {"Rank", "NickName", "Country", "Score"};
    for (int c = 0; c < 4; ++c) {
      engine::Text* t = MakeText(scene, b, names[c], "", kFontBody);
      Place(&t->gameObject(), {0.5f, 0.5f}, {columns[c], 0}, {widths[c], 80});
      *cells[c] = t;
    }
    // Hidden until Show() has an entry for it.
    back->gameObject().SetActive(false);
    // Show() maps list entries to rows by index, so they must be added from top to bottom.
    screen->rows.push_back(row);
  }
  engine::Text* status = MakeText(scene, p, "StatusTex", "", kFontBody, kWarn);
  Place(&status->gameObject(), {0.5f, 0.5f}, {0, 120}, {900, 120});
  screen->statusTex = status;
  engine::Text* own = MakeText(scene, p, "OwnTex", "", kFontBody, kGold);
  Place(&own->gameObject(), {0.5f, 0.0f}, {0, 320}, {900, 70});
  screen->ownTex = own;

  engine::Button* prev = MakeButton(scene, p, "PrevPage", "<", kButtonOther);
  Place(&prev->gameObject(), {0.5f, 0.0f}, {-300, 230}, {140, 100});
  engine::Button* next = MakeButton(scene, p, "NextPage", ">", kButtonOther);
  Place(&next->gameObject(), {0.5f, 0.0f}, {300, 230}, {140, 100});
  engine::Text* page = MakeText(scene, p, "PageTex", "1 / 1", kFontBody);
  Place(&page->gameObject(), {0.5f, 0.0f}, {0, 230}, {300, 100});
  screen->pageTex = page;

  engine::Button* close = MakeButton(scene, p, "CloseBtn", "CLOSE", kButtonQuiet);
  Place(&close->gameObject(), {0.5f, 0.0f}, {0, 100}, {420, 120});
  screen->M_CloseButton = close;
  screen->M_Buttons = {left, right, prev, next};
  return root;
}
