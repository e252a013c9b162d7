// NetMgr: the message channel to the data server. It numbers and scrambles outgoing messages,
// posts them to the base address followed by the message number, and hands each reply to the
// listener of the message number the reply starts with. Pumped once per frame by OnUpdate().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/event/action.h"
#include "protocol/byte_maps.h"
#include "protocol/message.h"
#include "services/net/web_channel.h"

namespace OrvBasic::Common {

class NetMgr {
 public:
  static constexpr uint32_t MAINNUM = 10000;

  // Receives a reply's payload: the bytes after its message number, empty when it has none.
  // The bytes live for the length of the call.
  using Listener = std::function<void(std::span<const uint8_t> data)>;
  // Told the error text of every failed request that expected a reply.
  using ErrorListener = Action<const std::string&>;

  static constexpr const ByteMap& g_SendByteMap = kSendByteMap;
  static constexpr const ByteMap& g_RecvByteMap = kRecvByteMap;

  // An empty base address keeps the channel silent: nothing is sent, nothing is reported, and
  // the game plays offline.
  explicit NetMgr(std::string url = {});
  NetMgr(const NetMgr&) = delete;
  NetMgr& operator=(const NetMgr&) = delete;

  // Sends without expecting a reply; the numbers come from the message's MessageIDAttribute.
  void Send(const IMessage& data);
  void Send(uint32_t main, uint32_t sub, std::vector<uint8_t> data);
  // Sends and hands the reply to OnDataCallBack.
  void Quest(const IMessage& data);
  void Quest(uint32_t main, uint32_t sub, std::vector<uint8_t> data);

  // Scrambles the body in place through the send table and returns it.
  static std::vector<uint8_t> HandleSendData(std::vector<uint8_t> data);

  // A reply arrived (`erro` empty) or its request failed. Failures go to the error listeners;
  // a reply goes to the listener of its message number; a reply shorter than a message number,
  // or one whose number has no listener, is dropped.
  void OnDataCallBack(const std::string& erro, std::vector<uint8_t> data);

  // One listener per message number: false, with an error on the Net log channel, when the
  // number already has one (the first one stays) or `call` is empty.
  bool RegisterListener(uint32_t main, uint32_t sub, Listener call);
  void UnRegisterListener(uint32_t main, uint32_t sub);
  bool HasListener(uint32_t main, uint32_t sub) const;

  void ResisterErrorListener(ErrorListener call);
  // Removes one listener equal to `call`, if any.
  void UnResisterErrorListener(const ErrorListener& call);

  void OnUpdate();
  // Drops every tracked request (no callbacks) and every listener; the error subscribers stay.
  void Clear();

  static void MapperBuffer(std::span<uint8_t> buffer);
  static void UnmapperBuffer(std::span<uint8_t> buffer);

  const std::string& url() const { return url_; }
  WebChannel& webchannel() { return webchannel_; }

  // Expires when this manager is destroyed: clients holding listeners check it before they
  // unregister.
  std::weak_ptr<void> lifetime() const { return lifetime_; }

 private:
  void Post(uint32_t main, uint32_t sub, std::vector<uint8_t> body, bool expectReply);
  static bool NumbersOf(const IMessage& data, MessageIDAttribute* numbers);

  std::map<uint32_t, Listener> callBackLiseners;
  std::vector<ErrorListener> ErrorCall;
  WebChannel webchannel_;
  std::string url_;
  bool toldOffline_ = false;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace OrvBasic::Common
