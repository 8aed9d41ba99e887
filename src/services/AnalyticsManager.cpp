#include "src/services/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "src/services/AnalyticsPlatform.h"

void AnalyticsManager::Awake()
{
    if (!s_instance.IsAlive()) s_instance = this;
    m_startTime = DateTime::UtcNow();
    // The one back end; nothing initialises it or hands it an event.
    m_platforms = {GetGameObject().AddComponent<EngineAnalyticsPlatform>()};
}

Routine AnalyticsManager::SendOldUserCoroutine() { co_await WaitFrame(); }
