// Fuzzes the message channel's reply dispatch: the input is a plain reply (message number, then
// its JSON payload), scrambled as the server sends it, then unscrambled, routed by its number
// and read by the ranking client's handlers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/net/net_mgr.h"
#include "services/net/rank_connect.h"

namespace {

// The server's side of the receive table.
std::array<uint8_t, 256> ReceiveInverse() {
  std::array<uint8_t, 256> inverse{};
  for (int b = 0; b < 256; ++b) inverse[OrvBasic::Common::NetMgr::g_RecvByteMap[b]] = static_cast<uint8_t>(b);
  return inverse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::array<uint8_t, 256> scramble = ReceiveInverse();
  // No base address: nothing is ever sent.
  static OrvBasic::Common::NetMgr net;
  static RankConnect rank(net, 0, "Player");
  std::vector<uint8_t> reply(data, data + size);
  for (uint8_t& b : reply) b = scramble[b];
  net.OnDataCallBack("", std::move(reply));
  return 0;
}
