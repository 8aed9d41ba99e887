#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/ui/BaseWindow.h"

#include <string>

class GameObject;
class ScrollRect;
class WindowManager;

// A settings-style window made of the real toolkit for screenshots: a title
// bar, a card with a button and a masked, scrolling list of RowCount rows,
// each an icon square, a label and a switch or a chevron. Every label but the
// icons' symbols is a localisation key, translated when the label starts.
class ShowcaseWindow : public BaseWindow {
public:
    static constexpr int RowCount = 12;

    std::string WindowName() const override { return "ui_showcase"; }
    // The list's scroll view; its content holds the rows in order.
    ScrollRect* GetList() const { return m_list.Get(); }

    // The template builder: the window fills the root.
    static void Build(GameObject& root);

private:
    Handle<ScrollRect> m_list;
};

// The "UiShowcase" scene: the game's UI kit at work on one screen. When it
// starts, the window slides in on the scene's window stack, the saved-work
// action sheet rises over it SheetDelaySeconds later, and DialogDelaySeconds
// after that the delete question replaces the sheet, so screenshots taken at
// different frame counts show each face. It needs the first scene's root (the
// window template loader, the action-sheet panel, the localisation).
class UiShowcase : public Component {
public:
    static constexpr const char* SceneName = "UiShowcase";
    // WindowManager opens windows only by the game's own template names; the
    // help window's name is free in this scene, so the showcase window takes it.
    static constexpr const char* WindowTemplate = "help_window";
    static constexpr float SheetDelaySeconds = 1.0f;
    static constexpr float DialogDelaySeconds = 2.0f;

    // The scene builder: canvas, window stack, event system and this director.
    static void Build();

protected:
    void Start() override;

private:
    Routine ShowcaseCoroutine();

    Handle<WindowManager> m_windows;
};
