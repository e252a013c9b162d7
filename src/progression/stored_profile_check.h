// The stored profile's check at the start of a run. The getters read a value of the wrong kind
// (Gold as an integer, EX as text) or outside 32 bits as absent, and the next set would then
// write the default's sum over the player's progress. So before anything reads the profile,
// every profile key is looked at as it is stored: a value that is not what its key holds is
// kept aside under "<key>.kept" (the raw value as text), then repaired where its number can be
// read (an integer where text belongs, digits in text, a negative count, a number out of range
// clamped into it) or else removed, and each key's fate is logged.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
class PrefsStore;
}

struct StoredKeyRule {
  enum class Shape {
    Int,        // a 32-bit integer
    Int64Text,  // a 64-bit integer kept as decimal text (Gold, OfflineTime)
    Text,       // any text (UserName)
  };
  std::string key;
  Shape shape = Shape::Int;
  // Bounds of the number; a stored number outside them is clamped in.
  int64_t min = 0;
  int64_t max = std::numeric_limits<int32_t>::max();
};

// The keys of the profile, the shop levels, the offline moment and the hall's gold counter.
// Keys the tables name (unlock flags) are added by whoever holds the tables.
std::vector<StoredKeyRule> StoredProfileRules();

// What the check did with one key.
struct StoredKeyRepair {
  std::string key;
  std::string keptAs;   // the key the raw value was kept under
  std::string outcome;  // the log line's account, e.g. "held the integer 600; stored as "600""
  bool removed = false; // nothing of it could be read: the key now reads its default
};

// Checks every rule's key (absent keys are fine) and repairs what needs it, one transaction
// per key so a value is never repaired without its raw copy kept. Returns what was done.
std::vector<StoredKeyRepair> CheckStoredProfile(engine::PrefsStore& store, const std::vector<StoredKeyRule>& rules);
