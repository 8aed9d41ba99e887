#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/core/MainMenuPage.h"
#include "src/core/navigation/MainMenuReturn.h"
#include "src/ui/BaseWindow.h"

class Canvas;
class GameObject;
class ImagePreview;
class ImagesInfo;
class LibraryTabButton;
class Material;
class MyPhotosWindow;
class NewLibraryWindow;
class NewMyWorksWindow;
class SettingsWindow;
class Text;

// The library scene's window: four tabs (library, my works, photos,
// settings) that slide sideways when their buttons are pressed, the daily
// puzzle's today tile with the countdown to the next puzzle and today's best
// time, and a plane that hides the tabs until the first one is filled. It
// never leaves the window stack: the back key goes to the library or sends
// the app to the background. Its statics (LastPage, ImageId, WorkId, from
// MainMenuReturn) remember where a game returns to.
class MainMenu : public BaseWindow, public MainMenuReturn {
public:
    static constexpr float TabOpenDelaySeconds = 0.1f;
    static constexpr float CountdownPeriodSeconds = 60.0f;

    static inline bool FirstOpen = true;
    // The menu of the library scene; null while there is none.
    static MainMenu* Instance() { return s_instance.Get(); }

    // What the template hands the menu, before the menu wakes.
    struct Parts {
        GameObject* blockPlane = nullptr;
        NewLibraryWindow* newLibraryWindow = nullptr;
        NewMyWorksWindow* myWorksWindow = nullptr;
        MyPhotosWindow* photosWindow = nullptr;
        SettingsWindow* settingsWindow = nullptr;
        LibraryTabButton* libraryTab = nullptr;
        LibraryTabButton* myWorksTab = nullptr;
        LibraryTabButton* photosTab = nullptr;
        LibraryTabButton* settingsTab = nullptr;
        Text* rolloverTimeText = nullptr;
        Text* bestTimeText = nullptr;
        ImagePreview* todayArt = nullptr;
        GameObject* todayPlaceholder = nullptr;   // shown while the today tile has no picture
        std::shared_ptr<Material> grayMaterial;
    };
    void SetParts(const Parts& parts);

    Handle<Text> rolloverTimeText;
    Handle<Text> bestTimeText;
    Handle<ImagePreview> todayArt;
    std::shared_ptr<Material> grayMaterial;

    GameObject* GetBlockPlane() const { return m_blockPlane.Get(); }
    NewLibraryWindow* GetLibraryWindow() const { return m_newLibraryWindow.Get(); }
    NewMyWorksWindow* GetMyWorksWindow() const { return m_myWorksWindow.Get(); }
    MyPhotosWindow* GetPhotosWindow() const { return m_photosWindow.Get(); }
    SettingsWindow* GetSettingsWindow() const { return m_settingsWindow.Get(); }
    LibraryTabButton* GetLibraryTab() const { return m_libraryTab.Get(); }
    LibraryTabButton* GetMyWorksTab() const { return m_myWorksTab.Get(); }
    LibraryTabButton* GetPhotosTab() const { return m_photosTab.Get(); }
    LibraryTabButton* GetSettingsTab() const { return m_settingsTab.Get(); }
    GameObject* GetTodayPlaceholder() const { return m_todayPlaceholder.Get(); }

    bool EnableBanner() const override { return true; }
    std::string WindowName() const override { return {}; }
    void InitCanvas(Canvas* canvas, bool setClosePosition) override;
    using BaseWindow::Close;
    // The back key: always false, so the menu stays on the window stack.
    bool Close() override;
    void SendActiveScreenEvent() override;

    // Shows the menu on a page; the first call asks for the catalogue.
    void Init(MainMenuPage page);
    void UpdateLibrary(const ImagesInfo& imagesInfo);
    void RefreshTodayArt();
    void OpenDailyArt();

    void LibraryButtonClick();
    void MyWorkButtonClick();
    void CreateButtonClick();
    void QuestionButtonClick();
    void SelectTab(LibraryTabButton* button);

    void DailyRolloverCountdown();

    BaseWindow* CurrentWindow() const { return m_currentWindow.Get(); }
    bool ButtonsBlocked() const { return m_buttonsBlocked; }
    bool IsInited() const { return m_inited; }

    // "{0:D2}:{1:D2}" texts: the hours and minutes left of a span, and the
    // minutes and seconds components of a time in seconds.
    static std::string HoursAndMinutes(long long seconds);
    static std::string MinutesAndSeconds(float seconds);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    enum class Analytics { Library, MyWorks, Photos };

    void OnCatalogue(const ImagesInfo& imagesInfo);
    void WriteBestTime();
    void SwitchTab(BaseWindow* target, LibraryTabButton* button, WindowOpenStyle closeStyle,
                   std::optional<WindowOpenStyle> openStyle, bool askInterstitial, Analytics analytics);
    void CloseTab(BaseWindow& tab, std::optional<WindowOpenStyle> style);
    void OpenTabAfter(BaseWindow& tab, std::optional<WindowOpenStyle> style);
    void Report(Analytics analytics);
    void InitTarget(BaseWindow* target);
    void EnsureCountdown();
    Routine FirstOpenCoroutine();
    Routine CountdownCoroutine();
    Routine PendingOpenCoroutine(float seconds);
    Routine CatalogueFallbackCoroutine();
    void HideBlockPlane();

    Handle<GameObject> m_blockPlane;
    Handle<NewLibraryWindow> m_newLibraryWindow;
    Handle<NewMyWorksWindow> m_myWorksWindow;
    Handle<MyPhotosWindow> m_photosWindow;
    Handle<SettingsWindow> m_settingsWindow;
    Handle<LibraryTabButton> m_libraryTab;
    Handle<LibraryTabButton> m_myWorksTab;
    Handle<LibraryTabButton> m_photosTab;
    Handle<LibraryTabButton> m_settingsTab;
    Handle<GameObject> m_todayPlaceholder;

    bool m_buttonsBlocked = false;
    bool m_inited = false;
    bool m_catalogueArrived = false;
    Handle<BaseWindow> m_currentWindow;
    // The tab a deferred opening is under way for, and whether it has begun.
    Handle<BaseWindow> m_pendingOpen;
    std::optional<WindowOpenStyle> m_pendingStyle;
    bool m_pendingStarted = true;
    RoutineHandle m_pendingRoutine;
    RoutineHandle m_countdown;
    std::string m_dayIdentity;   // the puzzle day the today tile was filled for
    int m_todayIconToken = 0;

    static inline Handle<MainMenu> s_instance;
};
