// The stored linked list: its layout in the store, every change of order surviving a rebuild,
// and damaged layouts mended on the way in.
#include "storage/s_link_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "storage/prefs_storage.h"
#include "storage/s_struct.h"
#include "storage/s_values.h"
#include "storage_test_support.h"
#include "support/engine_fixture.h"

namespace storage_test {
namespace {

using OrvBasic::Common::PrefsStorage;
using OrvBasic::Common::SInt;
using OrvBasic::Common::SLinkList;
using OrvBasic::Common::SString;
using Ints = std::vector<int32_t>;

// Reads a list's order in three ways: Values from the live list, StoredValues from the raw keys,
// and Rebuilt from a second list bound to the same key. Under the key L the store holds L_Origin
// with the key of the first element, L_MaxId with the next free number, and for element L_0 its
// value and the links L_0_n and L_0_p. An absent link marks an end. Tests create the engine before
// the list and its storage, and a new headless engine starts with an empty store.
Ints Values(SLinkList<SInt>& list) {
  Ints values;
  for (SInt* e : list.ToList()) values.push_back(e->Value());
  return values;
}

// The list as the store holds it, walking the first key and the "_n" links, and checking that
// every back link names the element before it.
Ints StoredValues(const std::string& list) {
  Ints values;
  std::string previous;
  std::string key = Prefs().GetString(list + "_Origin", "");
  // The limit ends the walk when the links form a loop; the result then differs from what is
  // expected instead of the test hanging.
  while (!key.empty() && values.size() < 100) {
    // For the first element previous is still empty, so a back link there counts as an error too.
    EXPECT_EQ(Prefs().GetString(key + "_p", ""), previous) << "back link of " << key;
    values.push_back(Prefs().GetInt(key, 0));
    previous = key;
    key = Prefs().GetString(key + "_n", "");
  }
  return values;
}

// The new list knows nothing but the store, so a change made in memory alone would show as a
// difference.
Ints Rebuilt(PrefsStorage& prefs, const std::string& key) {
  SLinkList<SInt> list;
  list.Init(prefs, key);
  return Values(list);
}

TEST(SLinkList, FirstElementStoresOriginAndMaxId) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  SLinkList<SInt> list;
  list.Init(prefs, "L");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.first(), nullptr);
  SInt* e = list.AddLast();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Key(), "L_0");
  EXPECT_EQ(Prefs().GetString("L_Origin", ""), "L_0");
  // MaxId is the number the next element gets, not the highest one in use: after L_0 it is 1.
  EXPECT_EQ(Prefs().GetInt("L_MaxId", -1), 1);
  // A lone element has no neighbours, and its links are absent rather than stored as empty
  // strings.
  EXPECT_FALSE(Prefs().HasKey("L_0_n"));
  EXPECT_FALSE(Prefs().HasKey("L_0_p"));
}

TEST(SLinkList, EveryChangeOfOrderSurvivesARebuild) {
  using Elements = std::vector<SInt*>;
  struct Case {
    const char* name;
    int32_t start;  // AddLast of 1, 2, ... start first
    // The elements are passed in the order they were added, so e[0] is the one with value 1
    // wherever it stands by then. The pointers have to stay valid while the order changes.
    std::function<void(SLinkList<SInt>&, Elements&)> change;
    Ints expected;
  };
  // MoveTo puts an element in front of the one now at the given index: in 1 2 3, moving 1 to index
  // 2 gives 2 1 3, and moving it to index 1 changes nothing. Switch has separate cases for
  // neighbours, because there each element's link points at the other, and for the ends, where the
  // first or last element of the list changes as well.
  const std::vector<Case> cases = {
      {"three AddLast", 3, [](auto&, auto&) {}, {1, 2, 3}},
      {"AddFirst", 2, [](auto& l, auto&) { l.AddFirst()->Value(9); }, {9, 1, 2}},
      {"AddFirst on empty", 0,
       [](auto& l, auto&) {
         l.AddFirst()->Value(9);
         // Works only if AddFirst on an empty list has also set the last element.
         l.AddLast()->Value(8);
       },
       {9, 8}},
      {"Remove first", 3, [](auto& l, auto& e) { l.Remove(*e[0]); }, {2, 3}},
      {"Remove middle", 3, [](auto& l, auto& e) { l.Remove(*e[1]); }, {1, 3}},
      {"Remove last", 3, [](auto& l, auto& e) { l.Remove(*e[2]); }, {1, 2}},
      {"Remove only", 1, [](auto& l, auto& e) { l.Remove(*e[0]); }, {}},
      {"Remove a stranger", 2,
       [](auto& l, auto&) {
         SInt stranger;
         l.Remove(stranger);
       },
       {1, 2}},
      {"MoveTo last to 0", 3, [](auto& l, auto& e) { l.MoveTo(*e[2], 0); }, {3, 1, 2}},
      {"MoveTo middle to 0", 3, [](auto& l, auto& e) { l.MoveTo(*e[1], 0); }, {2, 1, 3}},
      {"MoveTo last to 1", 4, [](auto& l, auto& e) { l.MoveTo(*e[3], 1); }, {1, 4, 2, 3}},
      {"MoveTo first to 2", 3, [](auto& l, auto& e) { l.MoveTo(*e[0], 2); }, {2, 1, 3}},
      {"MoveTo first to 1", 3, [](auto& l, auto& e) { l.MoveTo(*e[0], 1); }, {1, 2, 3}},
      {"MoveTo own index", 3, [](auto& l, auto& e) { l.MoveTo(*e[1], 1); }, {1, 2, 3}},
      {"MoveTo outside", 3,
       [](auto& l, auto& e) {
         // Valid indexes run from 0 to 2 here. The count itself is already outside, so MoveTo
         // cannot be used to move an element to the end.
         l.MoveTo(*e[0], 3);
         l.MoveTo(*e[0], -1);
       },
       {1, 2, 3}},
      {"Switch neighbours", 3, [](auto& l, auto& e) { l.Switch(*e[0], *e[1]); }, {2, 1, 3}},
      {"Switch neighbours given backwards", 3, [](auto& l, auto& e) { l.Switch(*e[2], *e[1]); }, {1, 3, 2}},
      {"Switch the only two", 2, [](auto& l, auto& e) { l.Switch(*e[1], *e[0]); }, {2, 1}},
      {"Switch the ends", 4, [](auto& l, auto& e) { l.Switch(*e[0], *e[3]); }, {4, 2, 3, 1}},
      {"Switch across one", 3, [](auto& l, auto& e) { l.Switch(*e[0], *e[2]); }, {3, 2, 1}},
      {"Switch inner pair", 5, [](auto& l, auto& e) { l.Switch(*e[3], *e[1]); }, {1, 4, 3, 2, 5}},
      {"Switch with itself", 3, [](auto& l, auto& e) { l.Switch(*e[1], *e[1]); }, {1, 2, 3}},
      {"everything", 4,
       [](auto& l, auto& e) {
         SInt* five = l.AddFirst();  // 5 1 2 3 4
         five->Value(5);
         // With 5 in front, index 1 holds the element 1, so 4 lands between them.
         l.MoveTo(*e[3], 1);         // 5 4 1 2 3
         l.Switch(*e[0], *five);     // 1 4 5 2 3
         l.Remove(*e[1]);            // 1 4 5 3
         l.AddLast()->Value(6);      // 1 4 5 3 6
         l.MoveTo(*e[2], 0);         // 3 1 4 5 6
       },
       {3, 1, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so no keys are left from the one before.
    engine::Engine run{skyhull_test::HeadlessOptions()};
    PrefsStorage prefs;
    SLinkList<SInt> list;
    list.Init(prefs, "L");
    Elements elements;
    for (int32_t v = 1; v <= c.start; ++v) {
      elements.push_back(list.AddLast());
      elements.back()->Value(v);
    }
    c.change(list, elements);

    EXPECT_EQ(Values(list), c.expected);
    EXPECT_EQ(list.Count(), static_cast<int32_t>(c.expected.size()));
    // An empty list has neither a first nor a last element to look at.
    if (!c.expected.empty()) {
      EXPECT_EQ(list.first()->Data().Value(), c.expected.front());
      EXPECT_EQ(list.last()->Data().Value(), c.expected.back());
      EXPECT_EQ(list.first()->Previous(), nullptr);
      EXPECT_EQ(list.last()->Next(), nullptr);
    }
    EXPECT_EQ(StoredValues("L"), c.expected);
    // Starts after the changes, so it hears the rebuild alone. A warning here would mean that the
    // operation left a layout which needed mending.
    skyhull_test::LogCapture log;
    EXPECT_EQ(Rebuilt(prefs, "L"), c.expected);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  }
}

TEST(SLinkList, RemovedNumbersAreNotReused) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  SLinkList<SInt> list;
  list.Init(prefs, "L");
  list.AddLast()->Value(4);
  list.Remove(list.first()->Data());
  // Removing the last remaining element drops L_Origin, but L_MaxId stays behind at 1. That is why
  // the next list starts with L_1, and a key that was once used does not come back with a new
  // meaning.
  EXPECT_FALSE(Prefs().HasKey("L_Origin"));
  EXPECT_FALSE(Prefs().HasKey("L_0"));

  SLinkList<SInt> again;
  again.Init(prefs, "L");
  EXPECT_EQ(again.Count(), 0);
  EXPECT_EQ(again.AddLast()->Key(), "L_1");
  EXPECT_EQ(Prefs().GetInt("L_MaxId", 0), 2);
}

TEST(SLinkList, ForEachStopsAtTheFirstFalse) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  SLinkList<SInt> list;
  list.Init(prefs, "L");
  for (int32_t v : {1, 2, 3, 4}) list.AddLast()->Value(v);
  Ints seen;
  list.ForEach([&](SInt& e) {
    seen.push_back(e.Value());
    // The element that answers false has been visited itself, so 2 is seen and 3 is not.
    return e.Value() < 2;
  });
  EXPECT_EQ(seen, (Ints{1, 2}));

  // An action may remove elements: those gone are skipped, nothing is visited twice.
  seen.clear();
  list.ForEach([&](SInt& e) {
    seen.push_back(e.Value());
    // At 1, the element with value 3 goes before its turn; at 2, the current element removes
    // itself. The walk still has to find its way to 4.
    if (e.Value() == 1) list.Remove(list.GetNode(2)->Data());
    if (e.Value() == 2) list.Remove(e);
    return true;
  });
  EXPECT_EQ(seen, (Ints{1, 2, 4}));
  EXPECT_EQ(Values(list), (Ints{1, 4}));
}

TEST(SLinkList, FindsElementsAndNodes) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  SLinkList<SInt> list;
  list.Init(prefs, "L");
  for (int32_t v : {5, 6, 7}) list.AddLast()->Value(v);
  SInt* six = list.Find([](const SInt& e) { return e.Value() == 6; });
  ASSERT_NE(six, nullptr);
  // Keys count from 0 in the order of adding, so the second element is L_1.
  EXPECT_EQ(six->Key(), "L_1");
  EXPECT_EQ(list.Find([](const SInt& e) { return e.Value() == 8; }), nullptr);
  EXPECT_EQ(list.FindNode(*six), list.GetNode(1));
  // Three elements have the indexes 0 to 2; one step outside on either side gives null.
  EXPECT_EQ(list.GetNode(3), nullptr);
  EXPECT_EQ(list.GetNode(-1), nullptr);
  SInt stranger;
  EXPECT_EQ(list.FindNode(stranger), nullptr);
}

TEST(SLinkList, DeleteRemovesEveryKeyAndRestartsNumbering) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  RecordingStorage store;
  SLinkList<SInt> list;
  list.Init(store, "L");
  for (int32_t v : {1, 2, 3}) list.AddLast()->Value(v);
  // Moving the last element to the front rewrites links at both ends, so keys that were dropped
  // and written again are covered as well.
  list.MoveTo(list.last()->Data(), 0);
  list.Delete();
  // Goes through the keys the store saw being written, so links, L_Origin and L_MaxId are checked
  // without being listed.
  for (const std::string& key : store.written) EXPECT_FALSE(Prefs().HasKey(key)) << key;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(list.last(), nullptr);

  SLinkList<SInt> again;
  again.Init(store, "L");
  EXPECT_EQ(again.Count(), 0);
  // Unlike Remove, Delete takes L_MaxId along, so numbering starts again at 0.
  EXPECT_EQ(again.AddLast()->Key(), "L_0");
}

struct Item : OrvBasic::Common::SStruct {
  SString Name;
  SInt Amount;
  Item() {
    // The name given here is appended to the element's key: the name of Bag_1 is stored under
    // Bag_1_Name. Amount starts at 1, which is what the sword and the potion show without being
    // set.
    Field(Name, "Name");
    Field(Amount, "Amount", OrvBasic::Common::SDef(1));
  }
};

TEST(SLinkList, SurvivesAReopen) {
  TempFolder folder;
  {
    engine::Engine run{folder.EngineOnFile()};
    PrefsStorage prefs;
    SLinkList<Item> bag;
    bag.Init(prefs, "Bag");
    bag.AddLast()->Name.Value("sword");
    Item* shield = bag.AddLast();
    shield->Name.Value("shield");
    shield->Amount.Value(2);
    bag.AddFirst()->Name.Value("potion");
    // The order so far is potion, sword, shield; switching the ends gives shield, sword, potion.
    bag.Switch(bag.first()->Data(), *shield);
  }
  engine::Engine run{folder.EngineOnFile()};
  PrefsStorage prefs;
  SLinkList<Item> bag;
  bag.Init(prefs, "Bag");
  std::vector<std::string> names;
  bag.ForEach([&](Item& i) {
    names.push_back(i.Name.Value() + "x" + std::to_string(i.Amount.Value()));
    return true;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"shieldx2", "swordx1", "potionx1"}));
  // The shield was added second and keeps number 1 although it now stands first: the order lies in
  // the links, not in the keys.
  EXPECT_EQ(Prefs().GetString("Bag_1_Name", ""), "shield");
}

TEST(SLinkList, UnboundListAddsNothing) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  SLinkList<SInt> list;
  // Without Init there is no key to build an element's key from, so both calls give null and
  // report an error.
  EXPECT_EQ(list.AddLast(), nullptr);
  EXPECT_EQ(list.AddFirst(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(log.Contains("not bound"));
}

// A consistent layout of `values` under "L": L_0 -> L_1 -> ..., MaxId = the count.
void WriteChain(const Ints& values) {
  // Writes the raw keys without going through the list, so the damage cases start from a known
  // layout. The first element gets no "_p" and the last no "_n".
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string key = "L_" + std::to_string(i);
    Prefs().SetInt(key, values[i]);
    if (i > 0) Prefs().SetString(key + "_p", "L_" + std::to_string(i - 1));
    if (i + 1 < values.size()) Prefs().SetString(key + "_n", "L_" + std::to_string(i + 1));
  }
  if (!values.empty()) Prefs().SetString("L_Origin", "L_0");
  Prefs().SetInt("L_MaxId", static_cast<int32_t>(values.size()));
}

TEST(SLinkList, DamagedLayoutIsMended) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    // What must remain once the list has been read. Elements that the forward links no longer
    // reach are lost, as 30 is when L_1 points to itself.
    Ints kept;
    const char* warning;
  };
  // The forward links decide the order, so a wrong back link or MaxId costs no element. "L_02" is
  // refused although its number reads as 2, because the element's key is spelled "L_2". In the
  // removed-element case L_1 still points to L_2, whose value is gone.
  const std::vector<Case> cases = {
      {"loop to the first", [] { Prefs().SetString("L_2_n", "L_0"); }, {10, 20, 30}, "loop"},
      {"loop to itself", [] { Prefs().SetString("L_1_n", "L_1"); }, {10, 20}, "loop"},
      {"link to a foreign key", [] { Prefs().SetString("L_1_n", "Other_2"); }, {10, 20}, "not one of its elements"},
      {"link spelled oddly", [] { Prefs().SetString("L_1_n", "L_02"); }, {10, 20}, "not one of its elements"},
      {"first key is garbage", [] { Prefs().SetString("L_Origin", "nonsense"); }, {}, "not one of its elements"},
      {"link to a removed element",
       [] {
         Prefs().DeleteKey("L_2");
         Prefs().DeleteKey("L_2_p");
       },
       {10, 20},
       "removed"},
      {"stale back link", [] { Prefs().SetString("L_2_p", "L_0"); }, {10, 20, 30}, "back link"},
      {"first element with a back link", [] { Prefs().SetString("L_0_p", "L_2"); }, {10, 20, 30}, "back link"},
      {"MaxId lost", [] { Prefs().DeleteKey("L_MaxId"); }, {10, 20, 30}, "MaxId"},
      {"MaxId too low", [] { Prefs().SetInt("L_MaxId", 1); }, {10, 20, 30}, "MaxId"},
      {"MaxId negative", [] { Prefs().SetInt("L_MaxId", -7); }, {10, 20, 30}, "negative"},
      {"MaxId of another kind", [] { Prefs().SetString("L_MaxId", "3"); }, {10, 20, 30}, "MaxId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine run{skyhull_test::HeadlessOptions()};
    PrefsStorage prefs;
    WriteChain({10, 20, 30});
    // Has to happen before Init, which is where the layout is read and mended.
    c.damage();

    skyhull_test::LogCapture log;
    SLinkList<SInt> list;
    list.Init(prefs, "L");
    EXPECT_EQ(Values(list), c.kept);
    EXPECT_TRUE(log.Contains(c.warning)) << (log.lines.empty() ? "no warning" : log.lines.front());
    // Mended in the store as well: it reads back consistent, without a further word.
    EXPECT_EQ(StoredValues("L"), c.kept);
    skyhull_test::LogCapture quiet;
    EXPECT_EQ(Rebuilt(prefs, "L"), c.kept);
    EXPECT_TRUE(quiet.lines.empty()) << quiet.lines.front();
    // A new element never takes the key of one already in the list.
    SInt* added = list.AddLast();
    ASSERT_NE(added, nullptr);
    for (SInt* e : list.ToList()) EXPECT_TRUE(e == added || e->Key() != added->Key());
    // If L_MaxId had stayed at 1, the new element would have taken L_1 and this write would
    // replace the 20.
    added->Value(99);
    Ints withNew = c.kept;
    withNew.push_back(99);
    EXPECT_EQ(Rebuilt(prefs, "L"), withNew);
  }
}

// Passes the first `budget` writes to the preference store and drops the rest, like a run
// that stops part-way through an operation.
class CutShortStorage : public OrvBasic::Common::StorageBase {
 public:
  explicit CutShortStorage(int32_t budget) : budget_(budget) {}
  void SetInt(const std::string& key, int32_t v) override {
    if (Allowed()) inner_.SetInt(key, v);
  }
  void SetFloat(const std::string& key, float v) override {
    if (Allowed()) inner_.SetFloat(key, v);
  }
  void SetSrting(const std::string& key, const std::string& v) override {
    if (Allowed()) inner_.SetSrting(key, v);
  }
  // Reads are not limited, so the list goes on seeing what the store really holds after the cut.
  int32_t GetInt(const std::string& key, int32_t def) override { return inner_.GetInt(key, def); }
  float GetFloat(const std::string& key, float def) override { return inner_.GetFloat(key, def); }
  std::string GetSrting(const std::string& key, const std::string& def) override { return inner_.GetSrting(key, def); }
  // A delete uses up budget like a write, since a run can stop just as well between two deletes.
  void Delete(const std::string& key) override {
    if (Allowed()) inner_.Delete(key);
  }
  void Save() override {}
  bool cut() const { return cut_; }

 private:
  bool Allowed() {
    // Set at the first refused write and kept from then on, so nothing gets through after a gap.
    // With a budget of 2, two writes pass and the third sets it; an operation that needs exactly
    // two leaves it false.
    cut_ = cut_ || budget_ == 0;
    if (cut_) return false;
    --budget_;
    return true;
  }
  int32_t budget_;
  bool cut_ = false;
  PrefsStorage inner_;
};

TEST(SLinkList, AddAndRemoveCutShortLoseNoOtherElement) {
  struct Case {
    const char* name;
    std::function<void(SLinkList<SInt>&)> change;
    Ints after;
  };
  // The added elements are given no value, so they read as 0 in the expected order.
  const std::vector<Case> cases = {
      {"AddLast", [](auto& l) { l.AddLast(); }, {1, 2, 3, 0}},
      {"AddFirst", [](auto& l) { l.AddFirst(); }, {0, 1, 2, 3}},
      {"Remove first", [](auto& l) { l.Remove(l.GetNode(0)->Data()); }, {2, 3}},
      {"Remove middle", [](auto& l) { l.Remove(l.GetNode(1)->Data()); }, {1, 3}},
      {"Remove last", [](auto& l) { l.Remove(l.GetNode(2)->Data()); }, {1, 2}},
  };
  const Ints before = {1, 2, 3};
  for (const Case& c : cases) {
    // The budget grows from 0 until an operation finishes without a refused write. Each point at
    // which it could stop is tried this way, without the test knowing how many writes it takes.
    for (int32_t budget = 0;; ++budget) {
      SCOPED_TRACE(testing::Message() << c.name << " stopped after " << budget << " writes");
      engine::Engine run{skyhull_test::HeadlessOptions()};
      PrefsStorage prefs;
      SLinkList<SInt> list;
      list.Init(prefs, "L");
      for (int32_t v : before) list.AddLast()->Value(v);

      CutShortStorage store(budget);
      // A second list on the same keys makes the change. The first one still holds the old order
      // in memory and is not used again.
      SLinkList<SInt> stopped;
      stopped.Init(store, "L");
      c.change(stopped);
      // Goes through the unlimited storage, as a next run would, so any mending can be written.
      const Ints rebuilt = Rebuilt(prefs, "L");
      // A half-done change may count as done or as not done, but the other elements have to be
      // there in their order.
      EXPECT_TRUE(rebuilt == before || rebuilt == c.after) << testing::PrintToString(rebuilt);
      if (!store.cut()) break;
    }
  }
}

TEST(SLinkList, RefusesToAddOnceNumbersRunOut) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  // 2147483647 is the largest 32-bit number, so the next one does not fit. L_MaxId is left out on
  // purpose: the list has to work out from this key that no number is free.
  Prefs().SetString("L_Origin", "L_2147483647");
  Prefs().SetInt("L_2147483647", 5);
  skyhull_test::LogCapture log;
  SLinkList<SInt> list;
  list.Init(prefs, "L");
  EXPECT_EQ(Values(list), (Ints{5}));
  EXPECT_EQ(list.AddLast(), nullptr);
  EXPECT_EQ(list.AddFirst(), nullptr);
  // The refused calls must leave the existing element as it was.
  EXPECT_EQ(Values(list), (Ints{5}));
  EXPECT_TRUE(log.Contains("every element number is used"));
}

}  // namespace
}  // namespace storage_test
