#pragma once
#include "engine/core/Component.h"
#include "src/services/AnalyticsEvents.h"

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

using AnalyticsParameters = std::map<std::string, std::any>;

// An analytics back end. It forwards only the events in PlatformEvents,
// which holds none until Init runs.
class AnalyticsPlatform : public Component {
public:
    std::optional<std::vector<AnalyticsEvents>> PlatformEvents;

    virtual void Init() { PlatformEvents = AllAnalyticsEvents(); }

    void SendEvent(AnalyticsEvents event);
    void SendEvent(AnalyticsEvents event, const AnalyticsParameters& parameters);
    void Log(AnalyticsEvents /*event*/, const AnalyticsParameters& /*parameters*/) {}

protected:
    virtual void SendEventInternal(AnalyticsEvents event) = 0;
    virtual void SendEventInternal(AnalyticsEvents event, const AnalyticsParameters& parameters) = 0;

private:
    bool Forwards(AnalyticsEvents event) const;
};

// Would hand events by name to the platform's analytics service. There is
// none on this platform, so what reaches it stops here.
class EngineAnalyticsPlatform : public AnalyticsPlatform {
public:
    void Init() override {}   // switches the service on; forwards no events of its own

protected:
    void SendEventInternal(AnalyticsEvents /*event*/) override {}
    void SendEventInternal(AnalyticsEvents /*event*/, const AnalyticsParameters& /*parameters*/) override {}
};

// Forwards every event to Log, which records nothing. Never registered.
class TestAnalyticsPlatform : public AnalyticsPlatform {
protected:
    void SendEventInternal(AnalyticsEvents event) override { Log(event, {}); }
    void SendEventInternal(AnalyticsEvents event, const AnalyticsParameters& parameters) override
    {
        Log(event, parameters);
    }
};
