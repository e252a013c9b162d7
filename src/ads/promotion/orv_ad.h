// OrvAD: the cross-promotion client. It asks the promotion server for this application's list
// of promotions, downloads their images on demand, and drives players that cycle through the
// promotions of one placement, in order or shuffled, handing each ready promotion to whatever
// displays it. Its owner calls OnUpdate once a frame. An empty server address keeps it silent:
// no request, no error.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/promotion/advert_messages.h"
#include "engine/render/image_decode.h"
#include "engine/render/texture.h"
#include "services/net/web_channel.h"

namespace OrvBasic::AD::OrvAD {

// One promotion and, once downloaded, its image.
struct OrvADItemStruct {
  GameAdvertInfo m_info;
  engine::TexturePtr texture;
  int32_t Pos() const { return m_info.ClientType; }
  const std::string& LinkUrl() const { return m_info.LinkUrl; }
  const std::string& ImgUrl() const { return m_info.ImgUrl; }
};
using ItemPtr = std::shared_ptr<OrvADItemStruct>;

class OrvAD {
 public:
  enum class PlayMode { Order = 0, Random = 1 };
  class PlayUnit;
  class PlayUnit_Order;
  class PlayUnit_Random;

  static constexpr const char* MainKey = "Main";
  // A promotion image larger than this is dropped.
  static constexpr engine::ImageLimits kImageLimits{4u << 20, 2048, 2048 * 2048};

  OrvAD(std::string url, std::string appid);
  ~OrvAD();
  OrvAD(const OrvAD&) = delete;
  OrvAD& operator=(const OrvAD&) = delete;

  void QuestInfo();
  bool HaveInfo() const { return adlist.has_value(); }
  void DownAD(int32_t pos);
  std::vector<ItemPtr> GetADByPos(int32_t pos) const;
  std::vector<ItemPtr> GetADByImgUrl(const std::string& url) const;
  std::vector<ItemPtr> GetADByLinkUrl(const std::string& url) const;
  void DownImg(const std::string& url);
  // A player over the placement's current promotions; it waits for its Play(). The client
  // drops its share at the update after Close(); the caller's stays safe to hold and call.
  std::shared_ptr<PlayUnit> CreatPlayer(int32_t pos, PlayMode pm, float dur);
  void OnUpdate();
  void ClearRes(int32_t pos);
  void ClearAllRes();

  // Downloads running now (an address counts once).
  size_t downloadsRunning() const;
  size_t playerCount() const { return playunitlist.size(); }

 private:
  void OnDataBack(const std::string& url, const std::string& erro, const std::vector<uint8_t>& data);
  void Forget(const ItemPtr& item);

  OrvBasic::Common::WebChannel channle;
  std::map<std::string, bool> imgstate;  // image address -> a download is running
  std::optional<std::vector<ItemPtr>> adlist;
  std::vector<std::shared_ptr<PlayUnit>> playunitlist;
  std::string mainurl;
  std::string appid;
  std::map<std::string, engine::TexturePtr> imgDic;
};

// A player: every `dur` seconds of game time it chooses the next promotion, and hands it to
// OnPlay as soon as its image is there.
class OrvAD::PlayUnit {
 public:
  virtual ~PlayUnit() = default;

  std::function<void(const OrvADItemStruct&)> OnPlay;

  void Init(OrvAD* manager, std::vector<ItemPtr> list, float duration);
  void Play() { playing = true; }
  void Close() { closed = true; }
  bool isClosed() const { return closed; }
  void OnUpdate();

 protected:
  virtual ItemPtr NextItem() = 0;

  OrvAD* mgr = nullptr;
  float dur = 0.0f;
  std::vector<ItemPtr> playlist;
  ItemPtr curitem;
  bool playing = false;
  bool closed = false;
  double timer = 0.0;
};

class OrvAD::PlayUnit_Order : public OrvAD::PlayUnit {
 protected:
  ItemPtr NextItem() override;
  int32_t curindex = 0;
};

// Every pass over the list is a fresh shuffle, so each promotion shows once per pass.
class OrvAD::PlayUnit_Random : public OrvAD::PlayUnit {
 protected:
  ItemPtr NextItem() override;
  int32_t curindex = 0;
  std::vector<int32_t> indexarr;
  int32_t playcount = 0;
};

}  // namespace OrvBasic::AD::OrvAD
