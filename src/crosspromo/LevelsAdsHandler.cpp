/*
 * Hides the slot's promotion window at creation, then waits in Update until something shows it and
 * sets this object's scale to 1 once.
 */
#include "crosspromo/LevelsAdsHandler.h"

#include "crosspromo/PromoFacade.h"
#include "crosspromo/IHVideoAdsManager.h"
#include "platform/core/Transform.h"

namespace hideout {

bool LevelsAdsHandler::CanUseVideo() const {
    const IHVideoAdsManager* v = IHVideoAdsManager::Instance();
    // InhouseIndex is a position in the list of finished downloads, so the answer can turn true
    // later in the run.
    return v && InhouseIndex >= 0 && static_cast<size_t>(InhouseIndex) < v->videos().size();
}

void LevelsAdsHandler::OnCreate() {
    // Leaving here keeps _initialized false, which makes Update return at once.
    if (!PromoFacade::Current().Exists() || PromoFacade::Current().NoAdsPurchased()) return;
    m_ScrollViewAdd = GetComponent<CrossPromoController>();
    if (m_ScrollViewAdd && m_ScrollViewAdd->PromoWindow) m_ScrollViewAdd->PromoWindow->SetActive(false);
    _initialized = true;
}

void LevelsAdsHandler::Update() {
    if (!_initialized || !m_ScrollViewAdd || !m_ScrollViewAdd->PromoWindow) return;
    if (!m_ScrollViewAdd->PromoWindow->activeInHierarchy()) return;
    transform()->SetLocalScale(Vector3::one());
    // Ends the wait, so a scale set later is left alone.
    _initialized = false;
}

} // namespace hideout
