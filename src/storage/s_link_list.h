// SLinkList<T>: a doubly linked list of stored values that lives in the store link by link, so
// it survives restarts without ever being saved as a whole.
//
//   SLinkList<SInt> scores;
//   scores.Init(prefs, "Scores");            // rebuilds what was stored under "Scores"
//   scores.AddLast()->Value(120);            // element "Scores_0", stored at once
//   scores.AddFirst()->Value(90);            // element "Scores_1", now first
//   scores.ForEach([](SInt& s) { ...; return true; });
//
// T is any stored value that can be made without arguments (SInt, SString, a stored record).
// Layout under the list key L: L_Origin (key of the first element), L_MaxId (next element
// number), L_<n> (element n's value), and per element key E: E_n and E_p (next and previous
// element keys). Element numbers only grow; a removed element's number is never reused.
//
// Pointers to elements and nodes stay valid until that element is removed or the list is read
// or deleted again.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "storage/s_link_list_base.h"

namespace OrvBasic::Common {

template <class T>
  requires std::derived_from<T, SBase> && std::default_initializable<T>
class SLinkList : public SLinkListBase {
 public:
  class Node : public SLinkNode {
   public:
    T& Data() const { return static_cast<T&>(data()); }
    Node* Next() const { return static_cast<Node*>(SLinkNode::Next()); }
    Node* Previous() const { return static_cast<Node*>(SLinkNode::Previous()); }

   private:
    friend class SLinkList;
    explicit Node(StorageBase* store) : SLinkNode(store, std::make_unique<T>()) {}
  };

  Node* first() const { return static_cast<Node*>(firstNode()); }
  Node* last() const { return static_cast<Node*>(lastNode()); }

  // A new element at the end (or the front), read from its fresh key, so normally at its
  // default. Null, with an error logged, when the list is not bound.
  T* AddLast() { return DataOf(AddLastNode()); }
  T* AddFirst() { return DataOf(AddFirstNode()); }
  // Removes the element with `d`'s key, deleting its value and links; others are ignored.
  void Remove(const T& d) { RemoveKey(d.Key()); }

  Node* FindNode(const T& d) const { return static_cast<Node*>(FindKey(d.Key())); }
  // The node at zero-based `index`; null unless 0 <= index < Count().
  Node* GetNode(int32_t index) const { return static_cast<Node*>(NodeAt(index)); }

  // The first element `match` holds for, or null.
  T* Find(const std::function<bool(const T&)>& match) {
    T* found = nullptr;
    ForEach([&](T& d) {
      if (match(d)) found = &d;
      return found == nullptr;
    });
    return found;
  }
  // Calls `action` on each element in order until it returns false. The elements visited are
  // those present at the start; one removed by `action` on the way is skipped.
  void ForEach(const std::function<bool(T&)>& action) {
    for (const std::string& elementKey : KeysInOrder()) {
      SLinkNode* node = FindKey(elementKey);
      if (node != nullptr && !action(static_cast<Node*>(node)->Data())) return;
    }
  }
  std::vector<T*> ToList() const {
    std::vector<T*> elements;
    elements.reserve(static_cast<size_t>(Count()));
    for (Node* node = first(); node != nullptr; node = node->Next()) elements.push_back(&node->Data());
    return elements;
  }

  // Takes `d` out and puts it right before the element that held `index` before the move
  // (so an element moved towards the end lands one short of `index`). Nothing changes when
  // `index` is outside the list, `d` is not in it, or `d` already is at `index`.
  void MoveTo(const T& d, int32_t index) { MoveKeyTo(d.Key(), index); }
  // Swaps the places of two elements; nothing changes when either is missing or both are one.
  void Switch(const T& d1, const T& d2) { SwitchKeys(d1.Key(), d2.Key()); }

 private:
  std::unique_ptr<SLinkNode> NewNode() override { return std::unique_ptr<SLinkNode>(new Node(sb)); }
  static T* DataOf(SLinkNode* node) { return node != nullptr ? &static_cast<Node*>(node)->Data() : nullptr; }
};

}  // namespace OrvBasic::Common
