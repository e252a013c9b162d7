// The message contract of the channel to the data server: a message writes its body bytes and
// names its pair of message numbers (main, sub) through MessageIDAttribute.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace OrvBasic::Common {

// A message class's two numbers. The address of a message is the channel's base address
// followed by the decimal main × 10000 + sub.
struct MessageIDAttribute {
  uint32_t main = 0;
  uint32_t sub = 0;
};

class IMessage {
 public:
  virtual ~IMessage() = default;
  // Writes the body bytes into `d` (replacing what it held).
  virtual void ToData(std::vector<uint8_t>& d) const = 0;
  virtual void FromData(std::span<const uint8_t> d) = 0;
  // The numbers of the message's class; none for a class that carries no MessageIDAttribute,
  // which the channel refuses to send.
  virtual std::optional<MessageIDAttribute> messageID() const { return std::nullopt; }
};

}  // namespace OrvBasic::Common
