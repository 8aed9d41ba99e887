/*
 * Puts both SendEvent overloads behind one filter, so SendEventInternal sees only events the list
 * names.
 */
#include "src/services/AnalyticsPlatform.h"

#include <algorithm>

bool AnalyticsPlatform::Forwards(AnalyticsEvents event) const
{
    // The optional is tested first because an unset list cannot be searched.
    return PlatformEvents && std::find(PlatformEvents->begin(), PlatformEvents->end(), event) != PlatformEvents->end();
}

void AnalyticsPlatform::SendEvent(AnalyticsEvents event)
{
    if (Forwards(event)) SendEventInternal(event);
}

void AnalyticsPlatform::SendEvent(AnalyticsEvents event, const AnalyticsParameters& parameters)
{
    if (Forwards(event)) SendEventInternal(event, parameters);
}
