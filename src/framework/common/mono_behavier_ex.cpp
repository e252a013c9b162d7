// MonoBehavierEx: names, texts, waits and geometry.
#include "framework/common/mono_behavier_ex.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <locale>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/platform/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "framework/common/random_source.h"

namespace {

// The syllable lists; repeated entries weight the draw.
std::vector<std::string> Split(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    out.emplace_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

struct SurnameLists {
  std::vector<std::string> V = Split("a,a,a,a,a,e,e,e,e,e,e,e,e,e,e,e,i,i,i,o,o,o,u,y,ee,ee,ea,ea,ey,eau,eigh,oa,oo,ou,ough,ay");
  std::vector<std::string> A = Split("s,s,s,s,t,t,t,t,t,n,n,r,l,d,sm,sl,sh,sh,th,th,th");
  std::vector<std::string> B = Split("sh,sh,st,st,b,c,f,g,h,k,l,m,p,p,ph,wh");
  std::vector<std::string> D = Split("x,ss,ss,ch,ch,ck,ck,dd,kn,rt,gh,mm,nd,nd,nn,pp,ps,tt,ff,rr,rk,mp,ll");
  std::vector<std::string> E = Split("j,j,j,v,v,w,w,w,z,qu,qu");
};

const SurnameLists& Lists() {
  static const SurnameLists lists;
  return lists;
}

// A fresh identifier (random GUID text) drawn from the engine generator, so that a seeded run
// names its bots the same way every time.
std::string FreshIdentifier() {
  engine::Random& rng = common_detail::RandomSource();
  char text[37];
  uint32_t a = rng.NextUInt(), b = rng.NextUInt(), c = rng.NextUInt(), d = rng.NextUInt();
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%04x%08x", a, b >> 16, b & 0xFFF, (c >> 16 & 0x3FFF) | 0x8000,
                c & 0xFFFF, d);
  return text;
}

// FNV-1a: the same hash on every platform, unlike std::hash.
uint64_t HashText(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (char ch : text) {
    h ^= static_cast<unsigned char>(ch);
    h *= 1099511628211ull;
  }
  return h;
}

std::string Capitalised(std::string name) {
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// The name matches "(.+)(ay|e|ee|ea|oo)$": one of the endings with at least one letter before.
bool HasSoftEnding(const std::string& name) {
  for (std::string_view ending : {"ay", "e", "ee", "ea", "oo"}) {
    if (name.size() > ending.size() && std::string_view(name).ends_with(ending)) return true;
  }
  return false;
}

}  // namespace

std::string MonoBehavierEx::GenerateSurname() {
  const SurnameLists& L = Lists();
  // A generator of its own for each name, seeded from a fresh identifier.
  engine::Random rnd(HashText(FreshIdentifier()));
  auto rand = [&rnd](int32_t n) { return rnd.Range(0, n); };
  auto pick = [&rand](const std::vector<std::string>& list) -> const std::string& {
    return list[static_cast<size_t>(rand(static_cast<int32_t>(list.size())))];
  };

  static constexpr int32_t kSyllables[10] = {2, 2, 2, 2, 2, 2, 3, 3, 3, 4};
  const int32_t syllables = kSyllables[rand(10)];
  std::string name;
  for (int32_t i = 0; i < syllables; ++i) {
    int32_t c = rand(1000);
    const std::vector<std::string>* consonants;
    if (c < 775) consonants = &L.A;
    else if (i == 0 || c >= 875) consonants = c <= 984 ? &L.B : &L.E;
    else consonants = &L.D;
    name += pick(*consonants);
    name += pick(L.V);
    // The second draw happens only when the first test fails, as in a short-circuit "or".
    if ((name.size() > 4 && rand(1000) < 800) || (name.size() > 6 && rand(1000) < 950)) break;
    if (name.size() > 7) break;
  }

  const auto length = static_cast<int32_t>(name.size());
  int32_t c = rand(1000);
  int32_t score = length <= 6 ? c + 10 * length : c - 25 * length;
  if (score >= 400) {
    if (score <= 774) name += pick(L.A);
    else if (score <= 824) name += pick(L.B);
    else if (score < 840) name += "ski";
    else if (score < 860) name += "son";
    else if (HasSoftEnding(name) || name.size() < 5) return "Mc" + Capitalised(name);
    else name += "ez";
  }
  return Capitalised(name);
}

std::string MonoBehavierEx::ConvertIntToTime(int32_t countTime) {
  if (countTime < 0) countTime = 0;
  char text[32];
  std::snprintf(text, sizeof text, countTime < 600 ? "%02d:%02d" : "%d:%02d", countTime / 60, countTime % 60);
  return text;
}

engine::RoutineId MonoBehavierEx::CountDown(engine::Component& mono, int32_t countDownTime,
                                            std::function<void(const std::string&)> updateTextFunc) {
  return mono.StartRoutine(IECountDown(countDownTime, std::move(updateTextFunc)));
}

engine::Routine MonoBehavierEx::IECountDown(int32_t countDownTime,
                                            std::function<void(const std::string&)> updateTextFunc) {
  for (int32_t n = countDownTime; n >= 1; --n) {
    co_await engine::WaitForSeconds{1.0f};
    if (updateTextFunc) updateTextFunc(ConvertIntToTime(n));
  }
}

engine::RoutineId MonoBehavierEx::Wait(engine::Component& mono, float delayTime, std::function<void()> func) {
  return mono.StartRoutine(IEWait(delayTime, std::move(func)));
}

engine::Routine MonoBehavierEx::IEWait(float delayTime, std::function<void()> func) {
  co_await engine::WaitForSeconds{delayTime};
  if (func) func();
}

std::string MonoBehavierEx::LongUnitString(int64_t value, int32_t remainder, std::string_view headStr) {
  std::string out(headStr);
  // The magnitude as unsigned, so the most negative value has one too.
  const bool negative = value < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (negative) out += '-';
  if (magnitude < 10000) return out + std::to_string(magnitude);

  char unit;
  uint64_t divisor;
  int32_t maxDigits;
  if (magnitude >= 1000000000000ull) unit = 'b', divisor = 1000000000ull, maxDigits = 9;
  else if (magnitude >= 100000000ull) unit = 'm', divisor = 1000000ull, maxDigits = 6;
  else unit = 'k', divisor = 1000ull, maxDigits = 3;
  // More decimals than the unit holds would divide by zero; fewer than none means none.
  remainder = std::clamp(remainder, 0, maxDigits);
  uint64_t scale = 1;
  for (int32_t i = 0; i < remainder; ++i) scale *= 10;

  const uint64_t whole = magnitude / divisor;
  const uint64_t fraction = (magnitude / (divisor / scale)) % scale;
  out += std::to_string(whole);
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    out += '.';
    out.append(static_cast<size_t>(remainder) - digits.size(), '0');
    out += digits;
  }
  out += unit;
  return out;
}

void MonoBehavierEx::TextLongUnit(engine::Text* text, int64_t value, int32_t remainder, std::string_view headStr) {
  if (text != nullptr) text->text(LongUnitString(value, remainder, headStr));
}

std::string MonoBehavierEx::TextThousandUnit(int64_t value) {
  if (value <= 1000) return std::to_string(value);
  // The group separator of the current locale; the classic "C" locale groups nothing, and
  // then the usual comma stands in.
  const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
  const char separator = punct.grouping().empty() ? ',' : punct.thousands_sep();
  std::string digits = std::to_string(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string MonoBehavierEx::RangeANick(int32_t mix, int32_t max) {
  engine::Random& rng = common_detail::RandomSource();
  const int32_t length = std::max(0, rng.Range(mix, max));
  std::string nick;
  nick.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) nick += GetASCLL(rng.Range(0, 55));
  return nick;
}

char MonoBehavierEx::GetASCLL(int32_t a) {
  if (a == 0) return '*';
  if (a == 1) return '.';
  if (a >= 2 && a <= 29) return static_cast<char>(a + 61);
  if (a >= 30 && a <= 55) return static_cast<char>(a + 67);
  return ' ';
}

engine::Vector3 MonoBehavierEx::RandomXZ(float radius) {
  engine::Vector2 u = common_detail::RandomSource().insideUnitCircle();
  return {u.x * radius, 0, u.y * radius};
}

engine::Matrix4x4 MonoBehavierEx::GetYZeroMatrix4x4() {
  engine::Matrix4x4 m = engine::Matrix4x4::identity();
  m.at(1, 1) = 0;
  return m;
}

float MonoBehavierEx::GetTurnFactorForInput(float playerRotationY, float targetRotation, float turnSpeedFactor) {
  const float p = playerRotationY, t = targetRotation;
  const float a = (p > t ? t + 360 : t) - p;  // turning with increasing yaw
  const float c = t > p ? p - t + 360 : p - t;  // turning with decreasing yaw
  const float m = std::min(a, c);
  const float dir = a < c ? 1.0f : -1.0f;
  // Agreeing headings need no turn; this also keeps a zero turnSpeedFactor from dividing 0 by 0.
  if (m == 0) return 0;
  if (std::fabs(m) > 10 * turnSpeedFactor) return dir;
  return m / (10 * turnSpeedFactor * dir);
}

bool MonoBehavierEx::CheckGuiRaycastObjects() {
  engine::Engine* e = engine::Engine::TryGet();
  return e != nullptr && !engine::EventSystem::RaycastAll(e->input().pointerPosition()).empty();
}

// Only the editor's scene view draws debug shapes; the game has no such view.
void MonoBehavierEx::DrawCircle(engine::Vector3 center, float radius, int32_t edgeNumber) {}
