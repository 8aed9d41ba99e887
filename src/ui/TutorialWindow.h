#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/ui/BaseWindow.h"

#include <string>
#include <vector>

class GameObject;
class Image;
class PositScrollRect;

// One page of the tutorial: its content, and a button an animation event shows.
class TutorialPage : public Component {
public:
    Handle<GameObject> m_content;
    Handle<GameObject> m_closeButton;

    void EnableCloseButton();
    void Play() {}
    void Stop() {}
};

// The tutorial: pages swiped through in a paging view, a dot per page for the
// one shown, and close and start buttons. It opens by itself on the first
// picture and from the settings; every Init starts again at the first page
// and stores at once that the tutorial has been seen.
class TutorialWindow : public BaseWindow {
public:
    static constexpr const char* TemplateName = "tutorial_window_3d";

    std::string WindowName() const override { return "tutorialWindow"; }

    // What the template hands the window.
    void SetParts(PositScrollRect* scroll, std::vector<TutorialPage*> pages, std::vector<Image*> points);

    // placement: "picture" or "settings"; type: "2D" or "3D".
    void Init(const std::string& placement, const std::string& type);
    void CloseButtonClick();
    void StartButtonClick();

    int CurrentIndex() const { return m_currentIndex; }
    const std::string& Placement() const { return m_placement; }
    const std::string& Type() const { return m_type; }
    PositScrollRect* GetScroll() const { return m_positScrollRect.Get(); }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSelectIndex(int index);
    void UpdatePoint();
    void Leave();

    int m_currentIndex = 0;
    std::string m_placement;
    std::string m_type;
    Handle<PositScrollRect> m_positScrollRect;
    std::vector<Handle<TutorialPage>> m_pages;
    std::vector<Handle<Image>> m_points;
    int m_selectToken = 0;
    bool m_listening = false;
};
