#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/ui/EventHandlers.h"

class Camera;
class Canvas;
class Loupe;

// An earlier pointer handler of the picture: a tap and long-press state
// machine that collects the cells it would paint (it paints nothing) and
// counts taps for the tutorial. Kept for trials; nothing creates it.
class ImageLayersManager : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    enum class TapState { None = 0, Down = 1, Drag = 2, LongTap = 3, Multitouch = 4, BrushMode = 5 };

    static ImageLayersManager* Instance() { return s_instance.Get(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerEnter() { m_hovered = true; }
    void OnPointerExit() { m_hovered = false; }

    // True while the pointer drags the view or two fingers pinch it.
    bool Drag() const { return m_currentTapState == TapState::Drag || m_currentTapState == TapState::Multitouch; }
    // Where a ray meets the picture (any collider), if it does.
    std::optional<Vector3> GetWorldPos(const Ray& ray) const;
    TapState GetCurrentTapState() const { return m_currentTapState; }
    bool IsHovered() const { return m_hovered; }
    // Cell positions (cell + fraction) of the clicks since the last press.
    const std::vector<Vector2>& GetClickedPixels() const { return m_clickedPixels; }
    const std::string& GetClickId() const { return m_clickId; }

    void SetCanvas(Canvas* canvas);
    void SetLoupe(Loupe* loupe);
    void SetMainCamera(Camera* camera);

protected:
    void Start() override;
    void Update() override;

private:
    void CheckLongTap();
    void Click(Vector2 screenPoint);
    void SetBrushType(bool plural) const;

    Handle<Canvas> m_canvas;
    Handle<Loupe> m_loupe;
    float m_longTapTime = 0.7f;
    Vector2 m_tapPosition{};
    Color m_longTapPipetColor = Color::white;
    double m_downTime = 0.0;
    Handle<Camera> m_mainCamera;
    std::vector<Vector2> m_clickedPixels;
    std::string m_clickId;
    bool m_brushDrag = false;
    TapState m_currentTapState = TapState::None;
    bool m_hovered = false;

    static inline Handle<ImageLayersManager> s_instance;
};
