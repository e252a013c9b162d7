// Stored records: declared fields bind under joined keys, write at once, and Delete removes
// every key the record wrote, through nested records and lists.
#include "storage/s_struct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"
#include "storage/prefs_storage.h"
#include "storage/s_link_list.h"
#include "storage_test_support.h"
#include "support/engine_fixture.h"

namespace storage_test {
namespace {

using namespace OrvBasic::Common;

// Checks that a record made of stored fields binds, writes, deletes and rebinds as one unit
// against the preference store. Profile is the full case, with plain values, a nested Pet and two
// lists, while Faulty mixes good declarations with ones that must be rejected. The constructors
// declare the fields, and Init then binds them under a key prefix, after which setters reach the
// store directly. Each test starts an engine first, because Prefs() returns the store of the
// running engine.
struct Pet : SStruct {
  SString Name;
  SInt Age;
  Pet() {
    Field(Name, "Name", SDef("Rex"));
    Field(Age, "Age", SDef(3));
  }
};

struct Profile : SStruct {
  SLong Gold;
  SFloat Speed;
  SInt Colour;
  Pet pet;
  SLinkList<SInt> Scores;
  SLinkList<Pet> Pets;
  Profile() {
    Field(Gold, "Gold", SDef(100));
    Field(Speed, "Speed", SDef(1.5f));
    // Both ends belong to the range, so it holds ten values and a write of 12 comes back as 12 -
    // 10 = 2.
    Field(Colour, "Colour").Wrap(0, 9);
    Field(pet, "Pet");
    Field(Scores, "Scores");
    Field(Pets, "Pets");
  }
};

TEST(SStruct, FreshRecordReadsDeclaredDefaults) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  Profile p;
  p.Init(prefs, "Profile");
  EXPECT_EQ(p.Gold.Value(), 100);
  EXPECT_EQ(p.Speed.Value(), 1.5f);
  EXPECT_EQ(p.Colour.Value(), 0);
  EXPECT_EQ(p.pet.Name.Value(), "Rex");
  EXPECT_EQ(p.pet.Age.Value(), 3);
  EXPECT_EQ(p.Scores.Count(), 0);
  EXPECT_EQ(p.pet.Name.Key(), "Profile_Pet_Name");
}

TEST(SStruct, FieldsWriteAtOnceUnderJoinedKeys) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  Profile p;
  p.Init(prefs, "Profile");
  // Needs more than 32 bits, and an SLong is kept as decimal text, so it is checked among the
  // strings below.
  p.Gold.Value(9999999999999);
  p.Speed.Value(2.25f);
  p.Colour.Value(12);
  p.pet.Name.Value("Tom");
  p.Scores.AddLast()->Value(70);
  p.Scores.AddLast()->Value(80);
  Pet* second = p.Pets.AddLast();
  // Age is left alone on this element, so the reloaded list has to supply it from Pet's own
  // default of 3.
  second->Name.Value("Kit");

  // Straight from the store, with no Save in between.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"Profile_Gold", "9999999999999"},
      {"Profile_Pet_Name", "Tom"},
      {"Profile_Scores_Origin", "Profile_Scores_0"},
      {"Profile_Scores_0_n", "Profile_Scores_1"},
      {"Profile_Pets_Origin", "Profile_Pets_0"},
      {"Profile_Pets_0_Name", "Kit"},
  };
  for (const auto& [key, value] : strings) EXPECT_EQ(Prefs().GetString(key, "<absent>"), value) << key;
  EXPECT_EQ(Prefs().GetFloat("Profile_Speed", 0.0f), 2.25f);
  EXPECT_EQ(Prefs().GetInt("Profile_Colour", -1), 2);
  EXPECT_EQ(Prefs().GetInt("Profile_Scores_1", -1), 80);
  EXPECT_FALSE(Prefs().HasKey("Profile_Pet_Age"));  // never changed from its default

  // This record has seen none of the writes above, so whatever differs from a default must come
  // from the store.
  Profile again;
  again.Init(prefs, "Profile");
  EXPECT_EQ(again.Gold.Value(), 9999999999999);
  EXPECT_EQ(again.Speed.Value(), 2.25f);
  EXPECT_EQ(again.Colour.Value(), 2);
  EXPECT_EQ(again.pet.Name.Value(), "Tom");
  ASSERT_EQ(again.Scores.Count(), 2);
  EXPECT_EQ(again.Scores.GetNode(1)->Data().Value(), 80);
  ASSERT_EQ(again.Pets.Count(), 1);
  EXPECT_EQ(again.Pets.first()->Data().Name.Value(), "Kit");
  EXPECT_EQ(again.Pets.first()->Data().Age.Value(), 3);
}

TEST(SStruct, DeleteRemovesEveryKeyItWrote) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  // Forwards to the real store and also notes each key set, so the test needs no list of the keys
  // a record uses.
  RecordingStorage store;
  Profile p;
  p.Init(store, "Profile");
  p.Gold.Value(5);
  p.Speed.Value(3.0f);
  p.Colour.Value(4);
  p.pet.Name.Value("Tom");
  p.pet.Age.Value(8);
  for (int32_t v : {1, 2, 3}) p.Scores.AddLast()->Value(v);
  p.Pets.AddFirst()->Age.Value(1);
  p.Pets.AddFirst()->Name.Value("Kit");
  // Takes out the middle score, 2. Its keys stay in store.written, so the loop below also covers a
  // node that left the list before Delete ran.
  p.Scores.Remove(p.Scores.GetNode(1)->Data());
  // Guards the loop below, which would pass without checking anything if no writes had been
  // recorded.
  ASSERT_GE(store.written.size(), 15u);

  p.Delete();
  for (const std::string& key : store.written) EXPECT_FALSE(Prefs().HasKey(key)) << key;
  EXPECT_EQ(p.Gold.Value(), 100);
  EXPECT_EQ(p.pet.Name.Value(), "Rex");
  EXPECT_EQ(p.Scores.Count(), 0);

  Profile fresh;
  fresh.Init(store, "Profile");
  EXPECT_EQ(fresh.Gold.Value(), 100);
  EXPECT_EQ(fresh.Pets.Count(), 0);
}

TEST(SStruct, RebindingReadsTheOtherKey) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  // Seeds a saved record by hand: a nested string, and a list whose Origin entry names the key of
  // its first node.
  Prefs().SetString("B_Pet_Name", "Bo");
  Prefs().SetString("B_Scores_Origin", "B_Scores_0");
  Prefs().SetInt("B_Scores_MaxId", 1);
  Prefs().SetInt("B_Scores_0", 42);
  Profile p;
  p.Init(prefs, "A");
  // Gives the record an element under A, which must not survive the move to B: the count there has
  // to be 1.
  p.Scores.AddLast();
  p.Init(prefs, "B");
  EXPECT_EQ(p.pet.Name.Value(), "Bo");
  ASSERT_EQ(p.Scores.Count(), 1);
  EXPECT_EQ(p.Scores.first()->Data().Value(), 42);
  p.pet.Age.Value(9);
  EXPECT_EQ(Prefs().GetInt("B_Pet_Age", 0), 9);
  EXPECT_FALSE(Prefs().HasKey("A_Pet_Age"));
}

// Declarations the record cannot honour are reported; everything else still binds.
struct Faulty : SStruct {
  SInt Hp;
  SInt Twin;
  SString Title;
  SFloat Rate;
  SInt Big;
  Faulty() {
    Field(Hp, "Hp", SDef(10));
    Field(Twin, "Hp");                  // the name is taken
    Field(Hp, "Again");                 // the field is declared already
    Field(Title, "Title", SDef(5));     // a number for a string
    Field(Rate, "Rate", SDef(2));       // a whole number is a fine float
    // 2 to the power of 40 lies outside the 32-bit range of an SInt.
    Field(Big, "Big", SDef(int64_t{1} << 40));
  }
};

TEST(SStruct, RejectedDeclarationsAreReportedAndTheRestBound) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  XDebug::SetLogActive(LogHelper::ALLLOG);
  // Must exist before the Faulty object, whose constructor makes the bad declarations, since only
  // lines logged during its lifetime are kept.
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  PrefsStorage prefs;
  Faulty f;
  f.Init(prefs, "F");
  XDebug::Reset();

  EXPECT_TRUE(log.Contains("Hp no suppot!"));
  EXPECT_TRUE(log.Contains("Again no suppot!"));
  EXPECT_TRUE(log.Contains("Title default does not fit its type"));
  EXPECT_TRUE(log.Contains("Big default does not fit its type"));
  EXPECT_FALSE(log.Contains("Rate"));
  // The first declaration wins: neither Twin's claim on the name nor the second declaration as
  // Again changes Hp's key or default.
  EXPECT_EQ(f.Hp.Key(), "F_Hp");
  EXPECT_EQ(f.Hp.Value(), 10);
  EXPECT_EQ(f.Twin.Key(), "");  // left unbound: it writes nowhere
  // Twin asked for Hp's name, so a stray write would land in F_Hp. The fallback of -1 shows that
  // key is still absent.
  f.Twin.Value(3);
  EXPECT_EQ(Prefs().GetInt("F_Hp", -1), -1);
  EXPECT_EQ(f.Title.Value(), "");
  EXPECT_EQ(f.Rate.Value(), 2.0f);
  EXPECT_EQ(f.Big.Value(), 0);
  // Only the default was refused; the field itself is bound and can still be written.
  f.Title.Value("Sir");
  EXPECT_EQ(Prefs().GetString("F_Title", ""), "Sir");
}

}  // namespace
}  // namespace storage_test
