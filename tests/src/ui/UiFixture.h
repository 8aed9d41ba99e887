#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A headless screen with a canvas and an event system, as the scenes set them
// up: by default 540 x 960 pixels and the game's 1080 x 1920 canvas. Frames
// are stepped at 30 a second unless a test says otherwise.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        MakeScreen(540, 960, true);
    }

    void TearDown() override
    {
        m_platform.reset();
        Log::SetEcho(true);
    }

    // A fresh engine on a screen of that size; without the scaler one canvas
    // unit is one pixel.
    void MakeScreen(int width, int height, bool withScaler)
    {
        m_platform.reset();
        m_platform = std::make_unique<HeadlessPlatform>(width, height);
        GameObject* object = GameObject::Create("Canvas");
        object->AddComponent<RectTransform>();
        m_canvas = object->AddComponent<Canvas>();
        if (withScaler) object->AddComponent<CanvasScaler>();
        m_canvas->RefreshScreenSize();
        m_events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    HeadlessPlatform& Platform() { return *m_platform; }
    Canvas& TheCanvas() { return *m_canvas; }
    RectTransform& Root() { return m_canvas->GetRectTransform(); }
    EventSystem& Events() { return *m_events; }

    // A rectangle under parent, point anchors at the parent's centre.
    static RectTransform* MakeRect(Transform& parent, const std::string& name, Vector2 size, Vector2 position = {})
    {
        RectTransform* rect = RectTransform::Create(name, &parent);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    // The screen point at the middle of a rectangle (canvas world space is screen pixels).
    static Vector2 ScreenCentre(const RectTransform& rect)
    {
        const auto corners = rect.GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    }

    void Tap(Vector2 at, int finger = 0)
    {
        m_platform->Touch(finger, TouchPhase::Began, at);
        m_platform->Step();
        m_platform->Touch(finger, TouchPhase::Ended, at);
        m_platform->Step();
    }

    void Tap(const RectTransform& rect) { Tap(ScreenCentre(rect)); }

    // Presses, moves by `pixels` in `steps` equal moves (one a frame) and lifts.
    void Swipe(Vector2 from, Vector2 pixels, int steps = 8, int finger = 0, double frameSeconds = HeadlessPlatform::DefaultFrameSeconds)
    {
        m_platform->Touch(finger, TouchPhase::Began, from);
        m_platform->Step(frameSeconds);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            m_platform->Touch(finger, TouchPhase::Moved, from + pixels * t);
            m_platform->Step(frameSeconds);
        }
        m_platform->Touch(finger, TouchPhase::Ended, from + pixels);
        m_platform->Step(frameSeconds);
    }

private:
    std::unique_ptr<HeadlessPlatform> m_platform;
    Canvas* m_canvas = nullptr;
    EventSystem* m_events = nullptr;
};
