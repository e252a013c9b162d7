// The browser build's own platform pieces, run under Node (`node --no-experimental-fetch
// build/wasm/skyhull_web_tests.js DATA_DIR`): the floating-point text conversions this libc++
// lacks, MD5, the small XML DOM, clip lengths for Web Audio and the preference store's bridge
// without IndexedDB (as in a browser that offers none).
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "engine/audio/audio.h"
#include "engine/platform/md5.h"
#include "engine/prefs/prefs_store.h"

namespace {

// Used when no argument is given; main replaces it before the tests run.
std::string g_dataDir = "data";

// to_chars writes no terminating zero, so the string is built from the returned end. The check is
// an EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
template <typename F>
std::string ToChars(F value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buffer, end);
}

}  // namespace

// Plain to_chars picks the shorter of fixed and scientific form, and fixed on a tie: 1e20 becomes
// "1e+20" rather than 21 digits, while 0.001 stays "0.001" because "1e-03" is just as long.
// Exponents have at least two digits, and negative zero keeps its sign.
TEST(WebCompat, ToCharsWritesTheShortestTextThatReadsBack) {
  const struct {
    float value;
    const char* text;
  } floats[] = {{0.1f, "0.1"},       {1.0f, "1"},          {-2.5f, "-2.5"},    {100.0f, "100"},
                {1e20f, "1e+20"},    {1.5e-7f, "1.5e-07"}, {0.0f, "0"},        {-0.0f, "-0"},
                {3.4028235e38f, "3.4028235e+38"}, {123456.0f, "123456"}, {0.001f, "0.001"}};
  for (const auto& c : floats) EXPECT_EQ(ToChars(c.value), c.text) << c.text;
  // The double overload needs its own check: the same 0.1 is a different binary value there, and a
  // third takes 16 digits.
  EXPECT_EQ(ToChars(0.1), "0.1");
  EXPECT_EQ(ToChars(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(ToChars(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(ToChars(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(ToChars(std::nanf("")), "nan");
  // Every float written reads back as itself.
  for (float v : {1.1f, 0.3f, 16777217.0f, 1e-38f, 7.006e-3f, 2.71828f}) {
    float back = 0;
    const std::string text = ToChars(v);
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, v) << text;
  }
  char tiny[3];
  // "123.5" needs five characters and the buffer has three, so the call must report the failure
  // rather than cut the text short.
  EXPECT_EQ(std::to_chars(tiny, tiny + sizeof tiny, 123.5f).ec, std::errc::value_too_large);
}

TEST(WebCompat, FromCharsReadsTheStandardPatternOnly) {
  // The used column is how many characters were consumed. "1e" stops after the 1 because an
  // exponent without digits is no part of the number. "1e400" is well formed, so all five are
  // consumed even though the value doesn't fit a double. A leading plus or space consumes nothing.
  const struct {
    const char* text;
    std::errc ec;
    double value;
    size_t used;
  } cases[] = {{"1.5", std::errc(), 1.5, 3},          {"-2e3", std::errc(), -2000, 4},
               {"1e", std::errc(), 1, 1},             {"7.25xyz", std::errc(), 7.25, 4},
               {".5", std::errc(), 0.5, 2},           {"inf", std::errc(), INFINITY, 3},
               {"+1", std::errc::invalid_argument, 0, 0}, {" 1", std::errc::invalid_argument, 0, 0},
               {"", std::errc::invalid_argument, 0, 0},   {"x", std::errc::invalid_argument, 0, 0},
               {"1e400", std::errc::result_out_of_range, 0, 5}};
  for (const auto& c : cases) {
    double value = 0;
    const std::string text = c.text;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(ec, c.ec) << c.text;
    EXPECT_EQ(static_cast<size_t>(ptr - text.data()), c.used) << c.text;
    // The value is compared only on success, because from_chars leaves it untouched when it fails.
    if (c.ec == std::errc()) EXPECT_EQ(value, c.value) << c.text;
  }
  // NaN is kept out of the table because it never compares equal, even to itself.
  double nan = 0;
  const std::string text = "nan";
  EXPECT_EQ(std::from_chars(text.data(), text.data() + 3, nan).ec, std::errc());
  EXPECT_TRUE(std::isnan(nan));
  // Fixed takes no exponent; scientific needs one.
  double v = 0;
  const std::string e = "2e2";
  auto fixed = std::from_chars(e.data(), e.data() + e.size(), v, std::chars_format::fixed);
  // In fixed form "2e2" is read only up to the e, giving 2 and not 200.
  EXPECT_EQ(fixed.ptr - e.data(), 1);
  EXPECT_EQ(v, 2.0);
  const std::string plain = "2.5";
  EXPECT_EQ(std::from_chars(plain.data(), plain.data() + 3, v, std::chars_format::scientific).ec,
            std::errc::invalid_argument);
}

// MD5 works in blocks of 64 bytes. The 80 digits fill more than one, so they exercise carrying
// state between blocks; the shorter texts, the empty one included, fit in a single padded block.
TEST(Md5, MatchesTheReferenceVectors) {
  const struct {
    const char* text;
    const char* hex;
  } cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
               {"abc", "900150983cd24fb0d6963f7d28e17f72"},
               {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
               {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const auto& c : cases) {
    std::array<uint8_t, 16> digest{};
    ASSERT_TRUE(engine::Md5(c.text, digest));
    std::string hex;
    for (uint8_t b : digest) {
      static constexpr char kHex[] = "0123456789abcdef";
      // The high half of each byte goes first, so 0xd4 becomes "d4".
      hex += kHex[b >> 4];
      hex += kHex[b & 15];
    }
    EXPECT_EQ(hex, c.hex) << c.text;
  }
}

TEST(PugiXml, ParsesElementsAttributesTextAndReferences) {
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<!-- saved -->\n<Cfg Volume='0.5'>\n  <Name>A &amp; B &#x4E2D;</Name>\n"
      "  <List><Item>1</Item><Item>2</Item></List>\n  <Raw><![CDATA[<x>]]></Raw>\n  <Empty/>\n</Cfg>\n";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size()));
  // The document element is found past the declaration and the comment that stand before it.
  pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "Cfg");
  EXPECT_STREQ(root.attribute("Volume").value(), "0.5");
  // References are decoded while parsing: the hexadecimal one for U+4E2D becomes the three UTF-8
  // bytes E4 B8 AD.
  EXPECT_STREQ(root.child("Name").child_value(), "A & B \xE4\xB8\xAD");
  EXPECT_STREQ(root.child("Raw").child_value(), "<x>");
  // An empty element is still a node, while looking up an absent child gives a null node that
  // tests false.
  EXPECT_TRUE(static_cast<bool>(root.child("Empty")));
  EXPECT_FALSE(static_cast<bool>(root.child("Missing")));
  int items = 0;
  for (pugi::xml_node c = root.child("List").first_child(); c; c = c.next_sibling()) ++items;
  EXPECT_EQ(items, 2);
  // In turn: crossed end tags, an element left open, an attribute value without quotes, no content
  // at all, and an end tag with the wrong name. Each must fail to load.
  for (const char* broken : {"<a><b></a></b>", "<a>", "<a x=1></a>", "", "<a></b>"}) {
    pugi::xml_document bad;
    EXPECT_FALSE(bad.load_buffer(broken, std::strlen(broken))) << broken;
  }
}

TEST(PugiXml, WhatItSavesReadsBack) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  pugi::xml_node root = doc.append_child("Root");
  // The text is set raw. Saving must escape the < and &, or the output would no longer parse.
  root.append_child("Text").text().set("1 < 2 & \"q\"");
  // The quotes inside the value would end the attribute early if they were written unescaped.
  root.append_attribute("at") = "say \"hi\"";
  root.append_child("Group").append_child("Leaf").text().set("x");
  std::ostringstream out;
  doc.save(out, "  ");
  pugi::xml_document back;
  // The stream's text is kept in a named string so that the pointer and the size passed on belong
  // to the same living buffer.
  const std::string text = out.str();
  ASSERT_TRUE(back.load_buffer(text.data(), text.size())) << text;
  EXPECT_STREQ(back.document_element().child("Text").child_value(), "1 < 2 & \"q\"");
  EXPECT_STREQ(back.document_element().attribute("at").value(), "say \"hi\"");
  EXPECT_STREQ(back.document_element().child("Group").child("Leaf").child_value(), "x");
}

TEST(Audio, ClipLengthsComeFromTheFileHeaders) {
  engine::Audio audio(g_dataDir + "/audio");
  audio.Open();
  const struct {
    const char* name;
    float seconds;
  } clips[] = {{"button", 0.070031f}, {"tick", 0.080031f}, {"music_hall", 20.869563f}};
  // Lengths are compared within 0.1 ms, as the expected seconds are rounded.
  for (const auto& c : clips) {
    auto clip = audio.LoadClip(c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4) << c.name;
  }
  // A name that leads out of the audio folder gives null, just like a clip that doesn't exist.
  EXPECT_EQ(audio.LoadClip("../tables/MainConfig"), nullptr);
  EXPECT_EQ(audio.LoadClip("missing"), nullptr);
  // A voice plays for its clip's length whether or not the page has started sound yet.
  const int32_t channel = audio.AcquireChannel();
  // music_hall lasts about 20.9 seconds, so it can't have run out by the next line; only Stop can
  // end it here.
  EXPECT_TRUE(audio.Play(channel, audio.LoadClip("music_hall"), 0.5f, false));
  EXPECT_TRUE(audio.IsPlaying(channel));
  audio.Stop(channel);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

TEST(PrefsStore, WithoutIndexedDbTheStoreFallsBackToMemory) {
  std::string error;
  // Opening strictly fails and names the cause, while OpenOrFallback must still hand back a usable
  // store for the same path.
  EXPECT_EQ(engine::PrefsStore::Open(engine::PrefsStore::DefaultPath(), &error), nullptr);
  EXPECT_NE(error.find("IndexedDB"), std::string::npos) << error;
  auto store = engine::PrefsStore::OpenOrFallback(engine::PrefsStore::DefaultPath());
  ASSERT_NE(store, nullptr);
  store->SetInt("Gold", 200);
  EXPECT_EQ(store->GetInt("Gold"), 200);
  // The memory store counts a set value as saved at once, so nothing is left pending.
  EXPECT_FALSE(store->hasUnsavedChanges());
}

TEST(PrefsStore, KindsDefaultsAndDeletes) {
  std::string error;
  // This path asks for a store in memory, which opens even though the default path can't here.
  auto store = engine::PrefsStore::Open(":memory:", &error);
  ASSERT_NE(store, nullptr) << error;
  store->SetInt("a", -7);
  store->SetFloat("b", 0.1f);
  store->SetString("c", "\xE4\xB8\xAD text");
  EXPECT_EQ(store->GetInt("a"), -7);
  EXPECT_EQ(store->GetFloat("b"), 0.1f);
  EXPECT_EQ(store->GetString("c"), "\xE4\xB8\xAD text");
  // Another kind's getter answers its default; a set of another kind replaces the kind.
  EXPECT_EQ(store->GetFloat("a", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("a", "d"), "d");
  store->SetString("a", "now text");
  // A key holds one value of one kind. Once text replaces the -7, the integer getter falls back to
  // its default although the key still exists.
  EXPECT_EQ(store->GetInt("a", 9), 9);
  EXPECT_TRUE(store->HasKey("a"));
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  // The largest value would show a detour through float, which would round 2147483647 up to
  // 2147483648.
  store->SetInt("max", std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetString("c", "gone"), "gone");
}

TEST(PrefsStore, BatchesAreAllOrNothing) {
  std::string error;
  auto store = engine::PrefsStore::Open(":memory:", &error);
  ASSERT_NE(store, nullptr) << error;
  store->SetInt("Gold", 100);
  {
    // The batch works through its lifetime: leaving the scope without Commit restores Gold to 100
    // and removes EX, which didn't exist before.
    auto batch = store->BeginBatch();
    store->SetInt("Gold", 300);
    store->SetInt("EX", 20);
    EXPECT_EQ(store->GetInt("Gold"), 300);  // the run sees its own changes at once
  }  // dropped without Commit
  EXPECT_EQ(store->GetInt("Gold"), 100);
  EXPECT_FALSE(store->HasKey("EX"));
  {
    auto batch = store->BeginBatch();
    store->SetInt("Gold", 300);
    // Changes in a batch keep their order, so the later delete wins over the set and Gold is gone
    // after the commit.
    store->DeleteKey("Gold");
    store->SetString("Name", "p");
    EXPECT_TRUE(batch.Commit());
    EXPECT_FALSE(batch.Commit());  // once only
  }
  EXPECT_FALSE(store->HasKey("Gold"));
  EXPECT_EQ(store->GetString("Name"), "p");
  // Nested: an inner commit leaves it to the outer; an inner roll-back fails the whole.
  {
    auto outer = store->BeginBatch();
    store->SetInt("A", 1);
    {
      auto inner = store->BeginBatch();
      store->SetInt("B", 2);
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(outer.Commit());
  }
  // 1 + 2 makes 3 only if both the outer and the inner change were kept, as a missing key would
  // add 0.
  EXPECT_EQ(store->GetInt("A") + store->GetInt("B"), 3);
  {
    auto outer = store->BeginBatch();
    store->SetInt("A", 10);
    // Deleting everything is part of the batch as well, so it must be undone with the rest.
    store->DeleteAll();
    { auto inner = store->BeginBatch(); }
    // The inner batch ended without a commit, so the outer one can no longer succeed. A returns to
    // 1 rather than 10, and Name comes back despite the DeleteAll.
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_EQ(store->GetInt("A"), 1);
  EXPECT_EQ(store->GetString("Name"), "p");
}

// gtest goes first because it takes its own flags out of argv; what then remains at argv[1] is the
// data folder.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) g_dataDir = argv[1];
  return RUN_ALL_TESTS();
}
