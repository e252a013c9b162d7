// OrvAD: the promotion list, image downloads and the players.
#include "ads/promotion/orv_ad.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/platform/log.h"

namespace OrvBasic::AD::OrvAD {
namespace {

// Fetches a promotion list, downloads and decodes its images, and runs players that hand
// promotions to OnPlay. The constructor requests the list; that reply and the image replies both
// arrive in OnDataBack. Items are shared between the list and the players, so a texture stored on
// an item reaches the players holding it. OnUpdate must be called regularly, since it drives the
// channel and then the players.
double GameTime() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? e->clock().time() : 0.0;
}

}  // namespace

OrvAD::OrvAD(std::string url, std::string id) : mainurl(std::move(url)), appid(std::move(id)) { QuestInfo(); }

OrvAD::~OrvAD() = default;

// The list request is tracked, so it ends within the channel's 15 s; image GETs within 600 s.
void OrvAD::QuestInfo() {
  if (mainurl.empty()) return;  // no promotion server configured: stay silent
  RequestAdvertParams request;
  request.PackageName = appid;
  channle.Send(mainurl, request.GetBytes(), [this](const std::string& erro, std::vector<uint8_t> data) {
    OnDataBack(MainKey, erro, data);
  });
}

void OrvAD::OnDataBack(const std::string& url, const std::string& erro, const std::vector<uint8_t>& data) {
  if (url == MainKey) {
    if (!erro.empty()) {
      engine::Log::Error("OrvAD MainInfo Error:" + erro);
      return;
    }
    // A failed or unreadable reply returns before adlist is assigned, so a list received earlier
    // stays in use.
    std::optional<AdvertList> list = OrvBasic::Common::JsonMessage::Deserialize<AdvertList>(data, "AdvertList");
    if (!list) {
      engine::Log::Error("OrvAD MainInfo Error:the promotion list does not parse");
      return;
    }
    std::vector<ItemPtr> items;
    for (GameAdvertInfo& info : list->list) items.push_back(std::make_shared<OrvADItemStruct>(OrvADItemStruct{std::move(info), nullptr}));
    adlist = std::move(items);
    return;
  }

  // Cleared before the outcome is examined, so an image that failed to download or decode can be
  // requested again.
  imgstate[url] = false;
  if (!erro.empty()) {
    engine::Log::Warning("OrvAD image " + url + ": " + erro);
    return;
  }
  std::string why;
  engine::TexturePtr texture = engine::DecodeImage(data, kImageLimits, &why);
  if (!texture) {
    engine::Log::Warning("OrvAD image " + url + " dropped: " + why);
    return;
  }
  imgDic[url] = texture;
  // Promotions may share an image address; one download serves them all.
  for (const ItemPtr& item : GetADByImgUrl(url)) item->texture = texture;
}

void OrvAD::DownAD(int32_t pos) {
  if (!HaveInfo()) {
    engine::Log::Error("DownAD No Info");
    return;
  }
  for (const ItemPtr& item : GetADByPos(pos))
    if (!item->texture) DownImg(item->ImgUrl());
}

std::vector<ItemPtr> OrvAD::GetADByPos(int32_t pos) const {
  std::vector<ItemPtr> out;
  if (adlist)
    for (const ItemPtr& item : *adlist)
      if (item->Pos() == pos) out.push_back(item);
  return out;
}

std::vector<ItemPtr> OrvAD::GetADByImgUrl(const std::string& url) const {
  std::vector<ItemPtr> out;
  if (adlist)
    for (const ItemPtr& item : *adlist)
      if (item->ImgUrl() == url) out.push_back(item);
  return out;
}

std::vector<ItemPtr> OrvAD::GetADByLinkUrl(const std::string& url) const {
  std::vector<ItemPtr> out;
  if (adlist)
    for (const ItemPtr& item : *adlist)
      if (item->LinkUrl() == url) out.push_back(item);
  return out;
}

void OrvAD::DownImg(const std::string& url) {
  if (url.empty()) return;
  if (auto cached = imgDic.find(url); cached != imgDic.end()) {
    // Known already: hand it to promotions that lost it (a list that arrived again).
    for (const ItemPtr& item : GetADByImgUrl(url)) item->texture = cached->second;
    return;
  }
  // A new address gets a false entry here and passes. While its download runs, further requests
  // for it are dropped.
  if (imgstate[url]) return;
  // Set before Get, so a reply delivered inside that call can still clear it.
  imgstate[url] = true;
  channle.Get(url, [this, url](const std::string& erro, std::vector<uint8_t> data) { OnDataBack(url, erro, data); });
}

size_t OrvAD::downloadsRunning() const {
  // Finished downloads keep a false entry, so the size of the map would count too many.
  return static_cast<size_t>(std::count_if(imgstate.begin(), imgstate.end(), [](const auto& e) { return e.second; }));
}

std::shared_ptr<OrvAD::PlayUnit> OrvAD::CreatPlayer(int32_t pos, PlayMode pm, float dur) {
  std::shared_ptr<PlayUnit> unit;
  if (pm == PlayMode::Random)
    unit = std::make_shared<PlayUnit_Random>();
  else
    unit = std::make_shared<PlayUnit_Order>();
  // The player gets the placement's promotions as they are now; a list that arrives later does not
  // change its playlist.
  unit->Init(this, GetADByPos(pos), dur);
  playunitlist.push_back(unit);
  return unit;
}

void OrvAD::OnUpdate() {
  channle.OnUpdate();
  std::erase_if(playunitlist, [](const std::shared_ptr<PlayUnit>& u) { return u->isClosed(); });
  // By index, each held while it runs: an OnPlay handler may create or close players.
  for (size_t i = 0; i < playunitlist.size(); ++i) {
    // CreatPlayer may reallocate the vector, which a reference into it would not survive. A player
    // added that way already runs in this pass.
    const std::shared_ptr<PlayUnit> unit = playunitlist[i];
    unit->OnUpdate();
  }
}

void OrvAD::Forget(const ItemPtr& item) {
  // Another promotion with the same image address keeps its own texture until it is forgotten too.
  imgDic.erase(item->ImgUrl());
  item->texture = nullptr;
}

void OrvAD::ClearRes(int32_t pos) {
  for (const ItemPtr& item : GetADByPos(pos)) Forget(item);
}

void OrvAD::ClearAllRes() {
  if (adlist)
    for (const ItemPtr& item : *adlist) Forget(item);
}

void OrvAD::PlayUnit::Init(OrvAD* manager, std::vector<ItemPtr> list, float duration) {
  mgr = manager;
  playlist = std::move(list);
  dur = duration;
}

void OrvAD::PlayUnit::OnUpdate() {
  if (!playing) return;
  const double now = GameTime();
  if (now >= timer) {
    // Counted from this update, not from the missed deadline, so a long pause causes no burst of
    // turns. With dur 5, a turn taken at 12.3 puts the next at 17.3.
    timer = now + dur;
    curitem = NextItem();
    if (curitem && !curitem->texture && mgr) mgr->DownImg(curitem->ImgUrl());
  }
  // Tested on each update while playing, so an image that arrives between turns is shown then. One
  // still missing at the next turn loses its place to the next item.
  if (curitem && curitem->texture) {
    // Taken out before the handler runs, so one pick is shown once, and the local pointer keeps
    // the item alive during the call.
    const ItemPtr shown = std::move(curitem);
    curitem = nullptr;
    if (OnPlay) OnPlay(*shown);
  }
}

ItemPtr OrvAD::PlayUnit_Order::NextItem() {
  if (playlist.empty()) return nullptr;
  ItemPtr item = playlist[static_cast<size_t>(curindex)];
  curindex = (curindex + 1) % static_cast<int32_t>(playlist.size());
  return item;
}

ItemPtr OrvAD::PlayUnit_Random::NextItem() {
  if (playlist.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(playlist.size());
  // Reshuffles after each n picks, so a round shows every entry once. With n = 3 and indexarr 2,
  // 0, 1, the picks are entries 2, 0 and 1, and then a new order is drawn. playcount and curindex
  // must advance together, or the reshuffle would fall in the middle of a round.
  if (playcount % n == 0 || static_cast<int32_t>(indexarr.size()) != n) {
    indexarr.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) indexarr[static_cast<size_t>(i)] = i;
    engine::Engine* e = engine::Engine::TryGet();
    // Without an engine there is no random source, and the order stays 0 to n - 1.
    for (int32_t i = n - 1; i > 0 && e; --i)
      std::swap(indexarr[static_cast<size_t>(i)], indexarr[static_cast<size_t>(e->random().Range(0, i + 1))]);
  }
  ItemPtr item = playlist[static_cast<size_t>(indexarr[static_cast<size_t>(curindex)])];
  ++playcount;
  curindex = (curindex + 1) % n;
  return item;
}

}  // namespace OrvBasic::AD::OrvAD
