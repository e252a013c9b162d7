// Device info: the identifier is drawn once and kept in the preference store; the system
// descriptions are one readable line.
#include "engine/platform/device_info.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

// Checks that DeviceInfo hands out a 32-digit lowercase hex identifier and keeps it in a
// PrefsStore. The tests ask for it twice on one store, again after reopening the file, and on
// stores seeded with bad values, comparing the answer with what is stored under the key. The last
// test needs no store and looks only at the two system descriptions.
bool IsIdentifier(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A failed open is reported here but still returns null, so callers assert on the pointer before
// they use it.
std::unique_ptr<PrefsStore> OpenOrFail(const std::string& path) {
  std::string error;
  auto store = PrefsStore::Open(path, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

TEST(DeviceInfo, IdentifierIsDrawnOnceAndKept) {
  std::string pattern = ::testing::TempDir() + "device_info_XXXXXX";
  // mkdtemp replaces the X characters in place, so from here on the pattern holds the real
  // directory path.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string path = pattern + "/prefs.sqlite3";
  std::string first;
  {
    // The inner scope destroys this store before the file is opened again, so the later match has
    // to come from what was saved.
    auto prefs = OpenOrFail(path);
    ASSERT_TRUE(prefs);
    first = DeviceInfo::UniqueIdentifier(*prefs);
    EXPECT_TRUE(IsIdentifier(first)) << first;
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(*prefs), first);
    EXPECT_EQ(prefs->GetString(DeviceInfo::kUniqueIdentifierKey), first);
  }
  auto reopened = OpenOrFail(path);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(DeviceInfo::UniqueIdentifier(*reopened), first);
  reopened.reset();
  std::filesystem::remove_all(pattern);
}

TEST(DeviceInfo, IdentifiersDifferBetweenDevices) {
  auto one = OpenOrFail(":memory:");
  auto two = OpenOrFail(":memory:");
  ASSERT_TRUE(one && two);
  EXPECT_NE(DeviceInfo::UniqueIdentifier(*one), DeviceInfo::UniqueIdentifier(*two));
}

TEST(DeviceInfo, CorruptIdentifierIsReplaced) {
  // Each value breaks one rule: empty, not hex, 31 digits, 33 digits, upper case, and 32
  // characters ending in a "g".
  const char* const corrupt[] = {"",
                                 "not hex at all",
                                 "0123456789abcdef0123456789abcde",
                                 "0123456789abcdef0123456789abcdef0",
                                 "0123456789ABCDEF0123456789ABCDEF",
                                 "0123456789abcdef0123456789abcdeg"};
  for (const char* value : corrupt) {
    SCOPED_TRACE(value);
    auto prefs = OpenOrFail(":memory:");
    ASSERT_TRUE(prefs);
    prefs->SetString(DeviceInfo::kUniqueIdentifierKey, value);
    const std::string identifier = DeviceInfo::UniqueIdentifier(*prefs);
    EXPECT_TRUE(IsIdentifier(identifier)) << identifier;
    // The replacement must also be written back, or the next call would find the corrupt value
    // again.
    EXPECT_EQ(prefs->GetString(DeviceInfo::kUniqueIdentifierKey), identifier);
  }
  auto prefs = OpenOrFail(":memory:");
  ASSERT_TRUE(prefs);
  // A value of the wrong type under the key must be replaced just like a malformed string.
  prefs->SetInt(DeviceInfo::kUniqueIdentifierKey, 12345);
  EXPECT_TRUE(IsIdentifier(DeviceInfo::UniqueIdentifier(*prefs)));
}

TEST(DeviceInfo, SystemDescriptionsAreOneLine) {
  for (const std::string& text : {DeviceInfo::OperatingSystem(), DeviceInfo::DeviceModel()}) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace engine
