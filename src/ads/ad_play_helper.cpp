// The chained player: main rule first, follow-ups after its success, one outcome.
#include "ads/ad_play_helper.h"

#include <algorithm>

#include "ads/ad_center.h"

namespace OrvBasic::AD {

ADPlayHelper::ADPlayHelper(ADCenter* adcenter, std::vector<int32_t> ruleids)
    : m_adcenter(adcenter), m_ruleids(std::move(ruleids)) {}

void ADPlayHelper::Load() {
  if (useing || !m_adcenter) return;
  useing = true;
  loadSub_ = m_adcenter->OnLoadResult.Add([this](int32_t id, const std::string& e) { OnLoadOver(id, e); });
  playSub_ = m_adcenter->OnResult.Add([this](int32_t id, const std::string& e) { OnResult(id, e); });
  // A copy: a synchronous failure of the main rule releases us, and the caller may then change
  // the list from OnLoad.
  std::vector<int32_t> ids = m_ruleids;
  for (int32_t id : ids) m_adcenter->Load(id);
}

void ADPlayHelper::Play() {
  if (m_adcenter && !m_ruleids.empty()) m_adcenter->Play(m_ruleids[0]);
}

void ADPlayHelper::Release() {
  if (!useing) return;
  useing = false;
  if (m_adcenter) {
    m_adcenter->OnLoadResult.Remove(loadSub_);
    m_adcenter->OnResult.Remove(playSub_);
  }
  loadSub_ = playSub_ = 0;
}

void ADPlayHelper::OnLoadOver(int32_t ruleId, const std::string& error) {
  if (!useing || m_ruleids.empty() || ruleId != m_ruleids[0]) return;
  if (!error.empty()) Release();
  if (OnLoad) OnLoad(error);
}

void ADPlayHelper::OnResult(int32_t ruleId, const std::string& error) {
  if (!useing) return;
  auto at = std::find(m_ruleids.begin(), m_ruleids.end(), ruleId);
  if (at == m_ruleids.end()) return;
  const auto i = static_cast<int32_t>(at - m_ruleids.begin());
  const auto last = static_cast<int32_t>(m_ruleids.size()) - 1;

  if (i == 0 && !error.empty()) {
    Finish(error);
    return;
  }
  if (i != 0 && i == last) {
    // The chain's outcome is the main rule's, which succeeded.
    Finish({});
    return;
  }
  for (int32_t next = i + 1; next <= last; ++next) {
    if (!CheckToPlay(next)) continue;
    m_adcenter->Play(m_ruleids[static_cast<size_t>(next)]);
    return;
  }
  Finish({});
}

void ADPlayHelper::Finish(const std::string& error) {
  Release();
  if (OnPlay) OnPlay(error);
}

}  // namespace OrvBasic::AD
