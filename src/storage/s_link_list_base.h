// The machinery of the stored linked list SLinkList<T> (s_link_list.h), apart from the element
// type: nodes, the stored links between them, and rebuilding the list from the store.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/s_base.h"

namespace OrvBasic::Common {

class SLinkListBase;

// One element of a stored list and its links. Changing a link stores it under the element's key.
class SLinkNode {
 public:
  virtual ~SLinkNode() = default;
  SLinkNode(const SLinkNode&) = delete;
  SLinkNode& operator=(const SLinkNode&) = delete;

  SLinkNode* Next() const { return next_; }
  SLinkNode* Previous() const { return previous_; }
  // The element's key, which is the node's identity.
  const std::string& Key() const { return Data->Key(); }

 protected:
  SLinkNode(StorageBase* store, std::unique_ptr<SBase> data) : sb(store), Data(std::move(data)) {}
  SBase& data() const { return *Data; }

 private:
  friend class SLinkListBase;

  // Stored: the linked key under Key + "_n" (or "_p"), deleted when there is none.
  void Next(SLinkNode* node);
  void Previous(SLinkNode* node);
  // In memory only, while rebuilding.
  void InitNext(SLinkNode* node) { next_ = node; }
  void InitPrevious(SLinkNode* node) { previous_ = node; }
  // Deletes the element's value and both link keys.
  void Delete();

  StorageBase* sb;
  SLinkNode* next_ = nullptr;
  SLinkNode* previous_ = nullptr;
  std::unique_ptr<SBase> Data;
};

class SLinkListBase : public SBase {
 public:
  static constexpr const char* OriginStrFormat = "{0}_Origin";
  static constexpr const char* MaxIdFormat = "{0}_MaxId";
  static constexpr const char* KeyFormat = "{0}_{1}";
  static constexpr const char* NextFormat = "{0}_n";
  static constexpr const char* PreviousFormat = "{0}_p";

  int32_t Count() const { return count; }

  // Rebuilds the list from the store, following the first key and the "_n" links. A layout
  // that names a foreign key, loops, or links to a removed element ends the list there; back
  // links and MaxId that disagree with the chain are corrected. Each repair is logged.
  void Read() override;
  // Nothing: every change is stored as it happens.
  void Write() override {}
  // Deletes every element with its links, the first key and MaxId. Numbering restarts at 0.
  void Delete() override;

 protected:
  SLinkListBase() = default;

  // A node holding a new, unbound element of the list's type.
  virtual std::unique_ptr<SLinkNode> NewNode() = 0;

  SLinkNode* firstNode() const { return first_; }
  SLinkNode* lastNode() const { return last_; }
  SLinkNode* AddLastNode();
  SLinkNode* AddFirstNode();
  void RemoveKey(const std::string& elementKey);
  SLinkNode* FindKey(const std::string& elementKey) const;
  SLinkNode* NodeAt(int32_t index) const;
  void MoveKeyTo(const std::string& elementKey, int32_t index);
  void SwitchKeys(const std::string& key1, const std::string& key2);
  // The element keys in order, for walks that must survive the list changing under them.
  std::vector<std::string> KeysInOrder() const;

 private:
  // Stored under the origin key; deleted when the list becomes empty.
  void first(SLinkNode* node);
  // The next element number, stored as MaxId; none (logged) once 32 bits are used up.
  std::optional<int32_t> MaxID();
  // A new element bound to KeyFormat(list key, MaxID()), wrapped in its node and owned here.
  SLinkNode* CeartNew();
  // Makes `b` follow `a`: a null `a` makes `b` the first, a null `b` makes `a` the last.
  void Chain(SLinkNode* a, SLinkNode* b);
  // The element number in `elementKey`, when it is one of this list's element keys.
  std::optional<int32_t> ElementNumber(const std::string& elementKey) const;
  void Forget();
  void Warn(const std::string& what) const;

  // Every node by its key; the order lives in the links.
  std::unordered_map<std::string, std::unique_ptr<SLinkNode>> nodes_;
  SLinkNode* first_ = nullptr;
  SLinkNode* last_ = nullptr;
  int32_t count = 0;
  std::string originkey;
  std::string m_origin;
  int32_t maxid = 0;
  std::string MaxIDKey;
};

}  // namespace OrvBasic::Common
