// NetMgr: numbering, scrambling and reply dispatch of the message channel.
#include "services/net/net_mgr.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"

namespace OrvBasic::Common {

namespace {

// Turns messages into numbered posts and replies into listener calls. Send and Quest both end in
// Post, which puts the message number in the address and the body through the send table; only
// Quest asks for an answer. Answers come back to OnDataCallBack, which decodes them and picks the
// listener by the number inside the reply, not by the request that caused it. A listener therefore
// has to be registered by the time its reply is handled.
constexpr size_t kNumberBytes = 4;

// Main 2 and sub 5 give 20005. A sub number must stay below MAINNUM to keep the pairs distinct:
// main 1 with sub 10005 would give 20005 as well.
uint32_t Number(uint32_t main, uint32_t sub) { return main * NetMgr::MAINNUM + sub; }

}  // namespace

NetMgr::NetMgr(std::string url) : url_(std::move(url)) {}

void NetMgr::Send(const IMessage& data) {
  MessageIDAttribute numbers;
  if (!NumbersOf(data, &numbers)) return;
  std::vector<uint8_t> body;
  data.ToData(body);
  Send(numbers.main, numbers.sub, std::move(body));
}

void NetMgr::Send(uint32_t main, uint32_t sub, std::vector<uint8_t> data) { Post(main, sub, std::move(data), false); }

void NetMgr::Quest(const IMessage& data) {
  MessageIDAttribute numbers;
  if (!NumbersOf(data, &numbers)) return;
  std::vector<uint8_t> body;
  data.ToData(body);
  Quest(numbers.main, numbers.sub, std::move(body));
}

void NetMgr::Quest(uint32_t main, uint32_t sub, std::vector<uint8_t> data) { Post(main, sub, std::move(data), true); }

bool NetMgr::NumbersOf(const IMessage& data, MessageIDAttribute* numbers) {
  std::optional<MessageIDAttribute> id = data.messageID();
  if (!id) {
    engine::Log::Warning("NetMgr: a message without a MessageIDAttribute was not sent");
    return false;
  }
  *numbers = *id;
  return true;
}

void NetMgr::Post(uint32_t main, uint32_t sub, std::vector<uint8_t> body, bool expectReply) {
  if (url_.empty()) {
    // No data server is configured: the game plays offline, which is not a fault.
    if (!toldOffline_) engine::Log::Debug("NetMgr: no data server address; messages stay on this device");
    toldOffline_ = true;
    return;
  }
  std::string address = url_ + std::to_string(Number(main, sub));
  body = HandleSendData(std::move(body));
  if (!expectReply) {
    // With no callback, neither the answer nor a failure of this request reaches OnDataCallBack.
    webchannel_.Send(address, body, nullptr);
    return;
  }
  webchannel_.Send(address, body, [this](const std::string& erro, std::vector<uint8_t> data) {
    OnDataCallBack(erro, std::move(data));
  });
}

std::vector<uint8_t> NetMgr::HandleSendData(std::vector<uint8_t> data) {
  MapperBuffer(data);
  return data;
}

void NetMgr::OnDataCallBack(const std::string& erro, std::vector<uint8_t> data) {
  if (!erro.empty()) {
    // A copy: a subscriber may subscribe or unsubscribe while it is told.
    std::vector<ErrorListener> subscribers = ErrorCall;
    // Someone removed by an earlier subscriber in this round is still told, since the loop walks
    // the copy.
    for (const ErrorListener& subscriber : subscribers) subscriber.Invoke(erro);
    // Subscribers whose engine object is gone are never called again.
    std::erase_if(ErrorCall, [](const ErrorListener& subscriber) { return !subscriber.Alive(); });
    return;
  }
  // Decoding comes first because the message number is scrambled along with the payload.
  UnmapperBuffer(data);
  if (data.size() < kNumberBytes) {
    engine::Log::Warning("NetMgr: a reply of " + std::to_string(data.size()) +
                         " bytes is too short to hold its message number; dropped");
    return;
  }
  // The number is stored lowest byte first: 38, 78, 0, 0 gives 38 + 78 × 256 = 20006, which is
  // main 2, sub 6. The casts keep the shift by 24 out of a signed int's sign bit.
  const uint32_t number = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                          static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  auto it = callBackLiseners.find(number);
  if (it == callBackLiseners.end()) return;
  // A copy: the listener may unregister itself (or clear everything) while it runs.
  Listener listener = it->second;
  // The span points into this call's local buffer, so a listener must copy what it wants to keep.
  // A reply of exactly four bytes gives an empty span.
  listener(std::span<const uint8_t>(data).subspan(kNumberBytes));
}

bool NetMgr::RegisterListener(uint32_t main, uint32_t sub, Listener call) {
  if (!call) {
    XDebug::LogErrorFormat(LogHelper::Net, "NetMgr.RegisterListener: empty listener for main {0} sub {1} refused",
                           main, sub);
    return false;
  }
  auto [it, added] = callBackLiseners.try_emplace(Number(main, sub), std::move(call));
  if (!added) {
    XDebug::LogErrorFormat(LogHelper::Net,
                           "NetMgr.RegisterListener: main {0} sub {1} already has a listener; the new one is refused",
                           main, sub);
  }
  return added;
}

// Removes whatever listener holds the number, whoever registered it, so callers must remember
// which registrations succeeded, as RankConnect does with ownedMask_.
void NetMgr::UnRegisterListener(uint32_t main, uint32_t sub) { callBackLiseners.erase(Number(main, sub)); }

bool NetMgr::HasListener(uint32_t main, uint32_t sub) const { return callBackLiseners.contains(Number(main, sub)); }

// Duplicates are kept: a subscriber added twice is told twice and has to be removed twice.
void NetMgr::ResisterErrorListener(ErrorListener call) {
  if (call) ErrorCall.push_back(std::move(call));
}

void NetMgr::UnResisterErrorListener(const ErrorListener& call) {
  auto it = std::find(ErrorCall.begin(), ErrorCall.end(), call);
  if (it != ErrorCall.end()) ErrorCall.erase(it);
}

void NetMgr::OnUpdate() { webchannel_.OnUpdate(); }

void NetMgr::Clear() {
  webchannel_.Clear();
  callBackLiseners.clear();
}

void NetMgr::MapperBuffer(std::span<uint8_t> buffer) {
  for (uint8_t& b : buffer) b = g_SendByteMap[b];
}

void NetMgr::UnmapperBuffer(std::span<uint8_t> buffer) {
  for (uint8_t& b : buffer) b = g_RecvByteMap[b];
}

}  // namespace OrvBasic::Common
