// Stored linked list: links written through, rebuilding, and mending a damaged layout.
#include "storage/s_link_list_base.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_set>

#include "engine/platform/log.h"
#include "storage/storage_keys.h"

namespace OrvBasic::Common {

void SLinkNode::Next(SLinkNode* node) {
  if (node == next_) return;
  next_ = node;
  if (sb == nullptr) return;
  const std::string linkKey = FormatKey(SLinkListBase::NextFormat, Key());
  if (node != nullptr) {
    sb->SetSrting(linkKey, node->Key());
  } else {
    sb->Delete(linkKey);
  }
}

void SLinkNode::Previous(SLinkNode* node) {
  if (node == previous_) return;
  previous_ = node;
  if (sb == nullptr) return;
  const std::string linkKey = FormatKey(SLinkListBase::PreviousFormat, Key());
  if (node != nullptr) {
    sb->SetSrting(linkKey, node->Key());
  } else {
    sb->Delete(linkKey);
  }
}

void SLinkNode::Delete() {
  Data->Delete();
  if (sb == nullptr) return;
  sb->Delete(FormatKey(SLinkListBase::NextFormat, Key()));
  sb->Delete(FormatKey(SLinkListBase::PreviousFormat, Key()));
}

void SLinkListBase::Warn(const std::string& what) const {
  engine::Log::Warning("Stored list \"" + key + "\": " + what);
}

void SLinkListBase::first(SLinkNode* node) {
  if (node == first_) return;
  first_ = node;
  m_origin = node != nullptr ? node->Key() : std::string();
  if (sb == nullptr) return;
  if (node != nullptr) {
    sb->SetSrting(originkey, m_origin);
  } else {
    sb->Delete(originkey);
  }
}

std::optional<int32_t> SLinkListBase::MaxID() {
  if (maxid == std::numeric_limits<int32_t>::max()) {
    engine::Log::Error("Stored list \"" + key + "\": every element number is used; nothing is added");
    return std::nullopt;
  }
  const int32_t id = maxid++;
  if (sb != nullptr) sb->SetInt(MaxIDKey, maxid);
  return id;
}

SLinkNode* SLinkListBase::CeartNew() {
  if (sb == nullptr) {
    engine::Log::Error("Stored list \"" + key + "\" is not bound to a store; nothing is added");
    return nullptr;
  }
  const std::optional<int32_t> id = MaxID();
  if (!id) return nullptr;
  std::unique_ptr<SLinkNode> node = NewNode();
  node->Data->Init(*sb, FormatKey(KeyFormat, key, std::to_string(*id)));
  // Rebuilding raised MaxId past every number in the chain, so a clash means a broken store.
  auto [it, added] = nodes_.emplace(node->Key(), std::move(node));
  if (!added) {
    engine::Log::Error("Stored list \"" + key + "\": element key \"" + it->first + "\" is already in use");
    return nullptr;
  }
  return it->second.get();
}

void SLinkListBase::Chain(SLinkNode* a, SLinkNode* b) {
  // Each link is its own write, so the order matters if the run stops between two of them:
  // a node gets its back link before anything points at it, and a new first node is named
  // before its old back link goes. Rebuilding then never takes a live node for a removed one.
  if (a == nullptr) {
    first(b);
    if (b != nullptr) b->Previous(nullptr);
  } else {
    if (b != nullptr) b->Previous(a);
    a->Next(b);
  }
  if (b == nullptr) last_ = a;
}

SLinkNode* SLinkListBase::AddLastNode() {
  SLinkNode* node = CeartNew();
  if (node == nullptr) return nullptr;
  Chain(last_, node);
  last_ = node;
  ++count;
  return node;
}

SLinkNode* SLinkListBase::AddFirstNode() {
  SLinkNode* node = CeartNew();
  if (node == nullptr) return nullptr;
  if (first_ == nullptr) {
    Chain(nullptr, node);
    last_ = node;
  } else {
    Chain(node, first_);
    Chain(nullptr, node);
  }
  ++count;
  return node;
}

void SLinkListBase::RemoveKey(const std::string& elementKey) {
  SLinkNode* node = FindKey(elementKey);
  if (node == nullptr) return;
  // `elementKey` may be the removed element's own key, which dies with the node.
  const std::string removed = node->Key();
  Chain(node->Previous(), node->Next());
  --count;
  node->Delete();
  nodes_.erase(removed);
}

SLinkNode* SLinkListBase::FindKey(const std::string& elementKey) const {
  auto it = nodes_.find(elementKey);
  return it != nodes_.end() ? it->second.get() : nullptr;
}

SLinkNode* SLinkListBase::NodeAt(int32_t index) const {
  if (index < 0 || index >= count) return nullptr;
  SLinkNode* node = first_;
  for (int32_t i = 0; i < index && node != nullptr; ++i) node = node->Next();
  return node;
}

void SLinkListBase::MoveKeyTo(const std::string& elementKey, int32_t index) {
  SLinkNode* node = FindKey(elementKey);
  SLinkNode* target = NodeAt(index);
  // Right before the target already is where the node would land.
  if (node == nullptr || target == nullptr || node == target || node->Next() == target) return;
  Chain(node->Previous(), node->Next());
  SLinkNode* before = target->Previous();
  Chain(before, node);
  Chain(node, target);
}

void SLinkListBase::SwitchKeys(const std::string& key1, const std::string& key2) {
  SLinkNode* a = FindKey(key1);
  SLinkNode* b = FindKey(key2);
  if (a == nullptr || b == nullptr || a == b) return;
  if (b->Next() == a) std::swap(a, b);
  if (a->Next() == b) {
    SLinkNode* before = a->Previous();
    SLinkNode* after = b->Next();
    Chain(before, b);
    Chain(b, a);
    Chain(a, after);
    return;
  }
  SLinkNode* beforeA = a->Previous();
  SLinkNode* afterA = a->Next();
  SLinkNode* beforeB = b->Previous();
  SLinkNode* afterB = b->Next();
  Chain(beforeA, b);
  Chain(b, afterA);
  Chain(beforeB, a);
  Chain(a, afterB);
}

std::vector<std::string> SLinkListBase::KeysInOrder() const {
  std::vector<std::string> keys;
  keys.reserve(static_cast<size_t>(count));
  for (SLinkNode* node = first_; node != nullptr; node = node->Next()) keys.push_back(node->Key());
  return keys;
}

std::optional<int32_t> SLinkListBase::ElementNumber(const std::string& elementKey) const {
  // Only the canonical spelling counts ("L_7", never "L_07" or "L_+7"): one number, one key.
  const std::string prefix = key + "_";
  if (elementKey.size() <= prefix.size() || elementKey.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const char* digits = elementKey.data() + prefix.size();
  const char* end = elementKey.data() + elementKey.size();
  if (*digits < '0' || *digits > '9' || (*digits == '0' && end - digits > 1)) return std::nullopt;
  int32_t number = 0;
  auto [stop, ec] = std::from_chars(digits, end, number);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return number;
}

void SLinkListBase::Forget() {
  nodes_.clear();
  first_ = nullptr;
  last_ = nullptr;
  count = 0;
  m_origin.clear();
}

void SLinkListBase::Read() {
  Forget();
  originkey = FormatKey(OriginStrFormat, key);
  MaxIDKey = FormatKey(MaxIdFormat, key);
  if (sb == nullptr) return;

  maxid = sb->GetInt(MaxIDKey, 0);
  if (maxid < 0) {
    Warn("MaxId " + std::to_string(maxid) + " is negative; numbering goes on past the elements found");
    maxid = 0;
    sb->SetInt(MaxIDKey, maxid);
  }

  int32_t highest = -1;
  SLinkNode* previous = nullptr;
  std::string current = sb->GetSrting(originkey, "");
  while (!current.empty()) {
    const std::string backKey = FormatKey(PreviousFormat, current);
    const std::string nextKey = FormatKey(NextFormat, current);
    const std::string back = sb->GetSrting(backKey, "");
    const std::string next = sb->GetSrting(nextKey, "");

    // Each check ends the list before `current`: what follows cannot be trusted or reached.
    std::string fault;
    const std::optional<int32_t> number = ElementNumber(current);
    if (!number) {
      fault = "\"" + current + "\" is not one of its elements";
    } else if (nodes_.count(current) != 0) {
      fault = "\"" + current + "\" is linked twice (a loop)";
    } else if (previous != nullptr && back.empty() && next.empty()) {
      // Every node after the first keeps a back link until it is removed.
      fault = "\"" + current + "\" was removed but is still linked";
    }
    if (!fault.empty()) {
      Warn(fault + "; the list ends before it, with " + std::to_string(count) + " elements");
      if (previous != nullptr) {
        sb->Delete(FormatKey(NextFormat, previous->Key()));
      } else {
        sb->Delete(originkey);
      }
      break;
    }

    std::unique_ptr<SLinkNode> made = NewNode();
    made->Data->Init(*sb, current);
    SLinkNode* node = made.get();
    nodes_.emplace(current, std::move(made));
    if (previous == nullptr) {
      first_ = node;
      m_origin = current;
      if (!back.empty()) {
        Warn("the first element \"" + current + "\" had a back link; removed");
        sb->Delete(backKey);
      }
    } else {
      previous->InitNext(node);
      node->InitPrevious(previous);
      if (back != previous->Key()) {
        Warn("the back link of \"" + current + "\" named \"" + back + "\"; now \"" + previous->Key() + "\"");
        sb->SetSrting(backKey, previous->Key());
      }
    }
    ++count;
    highest = std::max(highest, *number);
    previous = node;
    current = next;
  }
  last_ = previous;

  // Handing out a number already in the chain would make two elements share one key.
  if (highest >= maxid) {
    Warn("MaxId " + std::to_string(maxid) + " is not above element number " + std::to_string(highest) +
         "; raised");
    maxid = highest == std::numeric_limits<int32_t>::max() ? highest : highest + 1;
    sb->SetInt(MaxIDKey, maxid);
  }
}

void SLinkListBase::Delete() {
  // The first key goes first: stopped half-way, the list reads as empty rather than as a
  // chain through elements that are already gone.
  if (sb != nullptr) sb->Delete(originkey);
  for (SLinkNode* node = first_; node != nullptr; node = node->Next()) node->Delete();
  Forget();
  maxid = 0;
  if (sb != nullptr) sb->Delete(MaxIDKey);
}

}  // namespace OrvBasic::Common
