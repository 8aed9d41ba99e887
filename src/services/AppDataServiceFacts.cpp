/*
 * Gives AppData callbacks instead of values, so each call asks the services afresh.
 */
#include "src/services/AppDataServiceFacts.h"

#include "src/core/AppData.h"
#include "src/services/OruPluginWrapper.h"
#include "src/services/SystemToolsWrapper.h"

void AppDataServiceFacts::Install()
{
    AppData::SetFacts({
        .installDate = [] { return SystemToolsWrapper::GetInstallDate(); },
        .advertisingAnswered =
            [] {
                // Both must be defined; a test group without a strategy still counts as
                // unanswered.
                return OruPluginWrapper::GetAbTestGroup() != ABTestGroup::Undefined &&
                       OruPluginWrapper::GetBannerStrategy() != BannerStrategy::Undefined;
            },
    });
}
