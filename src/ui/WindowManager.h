#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/ui/BaseWindow.h"

#include <functional>
#include <string>
#include <vector>

class Canvas;
class Transform;
class CreationWindow;
class DailyArtWindow;
class FilterWindow;
class HelpWindow;
class LeaderboardWindow;
class MainMenu;
class NewWorkbook;
class NewWorkbook3D;
class SettingsWindow;
class ShareWindow;
class TutorialWindow;

// The window stack of a scene. Every full-screen window opens through its own
// operation, which finds the window (a named child of the UI root) or makes it
// from its template on first use, puts it on top of the stack, places it at
// its closed position and opens it. The back key closes the top window; a
// window leaves the stack only through CloseMe, and only when its Close agrees.
//
// Windows whose classes the game does not have yet still open from their
// template or resident child, as plain windows on the stack, and the operation
// answers null, so callers cannot initialise them yet.
//
// The opener of a window on a floor above ui/ is defined in that window's own
// .cpp (OpenMainMenu and GetMainMenu in MainMenu.cpp, OpenWorkbook in
// NewWorkbook.cpp, OpenFilterWindow in FilterWindow.cpp, OpenLeaderboardWindow
// in LeaderboardWindow.cpp): this file names those classes only to declare
// what the openers answer, and whoever uses an answer includes the window's header.
class WindowManager : public Component {
public:
    // The manager of the current scene; null when there is none.
    static WindowManager* Instance() { return s_instance.Get(); }

    // The UI root that holds the resident windows and takes the created ones,
    // and the canvas handed to every window. Without them the manager's own
    // object and its nearest canvas serve.
    void SetUiParent(Transform* uiParent) { m_uiParent = uiParent; }
    void SetCanvas(Canvas* canvas);

    MainMenu* OpenMainMenu();
    NewWorkbook* OpenWorkbook();
    NewWorkbook3D* OpenWorkbook3D();
    DailyArtWindow* OpenDailyArtWindow();
    TutorialWindow* OpenTutorial();
    TutorialWindow* OpenTutorial3D();
    FilterWindow* OpenFilterWindow();
    ShareWindow* OpenShareWindow();
    SettingsWindow* OpenSettingsWindow();
    HelpWindow* OpenHelpWindow();
    CreationWindow* OpenCreationWindow();
    LeaderboardWindow* OpenLeaderboardWindow();

    // Set by the 3D game scene while it is loaded: false hides the model, true
    // shows it again. The share window hides it while it is open over it.
    static inline std::function<void(bool visible)> ShowGameScene;

    // The main menu once OpenMainMenu found it in this scene.
    MainMenu* GetMainMenu() const;
    int OpenedWindowsCount() const;
    // The top window's wish for a banner; false with no window open.
    bool BannerEnabled() const;

    // Asks the window to close (with its own style, or the given one); when it
    // agrees, its first entry leaves the stack and the new top reports its
    // screen name.
    void CloseMe(BaseWindow* window);
    void CloseMe(BaseWindow* window, BaseWindow::WindowOpenStyle style);

protected:
    void Awake() override;
    void Update() override;   // the back key

private:
    // Finds the resident child once, or makes the window from its template on
    // first use (null, logged, when neither exists), then opens it on the stack.
    BaseWindow* OpenResident(const std::string& childName, Handle<BaseWindow>& cache, const char* windowClass);
    BaseWindow* OpenFromTemplate(const std::string& templateName, Handle<BaseWindow>& cache, const char* windowClass);
    BaseWindow* MakeFromTemplate(const std::string& templateName);
    void Push(BaseWindow& window, bool drawOnTop);
    void CloseThrough(BaseWindow* window, bool withStyle, BaseWindow::WindowOpenStyle style);
    void NotifyOpenedWindowsCountChanged();
    void DropDeadEntries();
    BaseWindow* Top() const;
    Transform* UiParent() const;

    Handle<Transform> m_uiParent;
    Handle<Canvas> m_canvas;
    std::vector<Handle<BaseWindow>> m_openedWindows;
    Handle<BaseWindow> m_mainMenu;
    Handle<BaseWindow> m_creationWindow;
    Handle<BaseWindow> m_dailyArtWindow;
    Handle<BaseWindow> m_workbook;
    Handle<BaseWindow> m_workbook3D;
    Handle<BaseWindow> m_shareWindow;
    Handle<BaseWindow> m_settingsWindow;
    Handle<BaseWindow> m_helpWindow;
    Handle<BaseWindow> m_tutorialWindow;
    Handle<BaseWindow> m_tutorialWindow3D;
    Handle<BaseWindow> m_filterWindow;
    Handle<BaseWindow> m_leaderboardWindow;

    static inline Handle<WindowManager> s_instance;
};
