#pragma once
#include "engine/core/Time.h"
#include "src/ui/BaseWindow.h"

#include <string>
#include <vector>

// A window for tests: it writes down its four events with the frame they came
// in, the screen names it reports, and answers Close as told.
class TestWindow : public BaseWindow {
public:
    std::string screenName = "testWindow";
    bool closeAnswer = true;
    bool banner = false;
    int closeCalls = 0;
    std::vector<std::string> events;
    std::vector<std::string>* reportedScreens = nullptr;

    std::string WindowName() const override { return screenName; }
    bool EnableBanner() const override { return banner; }
    using BaseWindow::Close;
    bool Close() override
    {
        ++closeCalls;
        return closeAnswer && BaseWindow::Close();
    }
    void SendActiveScreenEvent() override
    {
        if (reportedScreens && !screenName.empty()) reportedScreens->push_back(screenName);
        BaseWindow::SendActiveScreenEvent();
    }

    // The frame of the last event of that name, -1 when it never came.
    long long FrameOf(const std::string& event) const
    {
        for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
            if (it->first == event) return it->second;
        return -1;
    }

protected:
    void Awake() override
    {
        OnStartOpen.Subscribe([this] { Record("start-open"); });
        OnOpen.Subscribe([this] { Record("open"); });
        OnStartClose.Subscribe([this] { Record("start-close"); });
        OnClose.Subscribe([this] { Record("close"); });
    }

private:
    void Record(const std::string& event)
    {
        events.push_back(event);
        m_frames.emplace_back(event, static_cast<long long>(Time::FrameCount()));
    }

    std::vector<std::pair<std::string, long long>> m_frames;
};
