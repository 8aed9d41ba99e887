#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

// A 540 x 960 screen with the game's canvas (1080 x 1920 units, scale 0.5)
// and an event system, the way the scenes set them up.
struct UiRig {
    explicit UiRig(int width = 540, int height = 960) : platform(width, height)
    {
        GameObject* object = GameObject::Create("Canvas");
        object->AddComponent<RectTransform>();
        canvas = object->AddComponent<Canvas>();
        scaler = object->AddComponent<CanvasScaler>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    RectTransform& Root() const { return canvas->GetRectTransform(); }

    HeadlessPlatform platform;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    EventSystem* events = nullptr;
};

// A rectangle under parent with point anchors at the parent's centre.
inline RectTransform* MakeRect(Transform& parent, const std::string& name, Vector2 size, Vector2 position = {})
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// An image that catches pointers, as a button face or a block plane is.
inline Image* MakeImage(Transform& parent, const std::string& name, Vector2 size, Vector2 position = {})
{
    return MakeRect(parent, name, size, position)->GetGameObject().AddComponent<Image>();
}

// Writes down every pointer event it gets, as "name:event".
class EventRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IScrollHandler {
public:
    explicit EventRecorder(std::vector<std::string>& log) : m_log(log) {}
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Write("potential"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("end"); }
    void OnScroll(PointerEventData&) override { Write("scroll"); }

private:
    void Write(const std::string& event) { m_log.push_back(GetName() + ":" + event); }
    std::vector<std::string>& m_log;
};

// Only presses and clicks, like a button: drags go past it to its parents.
class ClickRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    explicit ClickRecorder(std::vector<std::string>& log) : m_log(log) {}
    void OnPointerDown(PointerEventData&) override { m_log.push_back(GetName() + ":down"); }
    void OnPointerUp(PointerEventData&) override { m_log.push_back(GetName() + ":up"); }
    void OnPointerClick(PointerEventData&) override { m_log.push_back(GetName() + ":click"); }

private:
    std::vector<std::string>& m_log;
};
