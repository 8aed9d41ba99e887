#pragma once
#include <string>

#include "engine/core/Object.h"
#include "src/ui/BaseWindow.h"

class GameObject;
class Switcher;
class Popup;
class Text;

// The settings tab: five switches over stored settings (vibration on right
// and on wrong taps, sounds, highlighting the selected colour's cells, the
// loupe), the tutorials, rating and sharing the app, the legal pages, the
// maker's other games, and the advertising test group. Every switch stores
// its setting the moment it is clicked.
class SettingsWindow : public BaseWindow {
public:
    // The store page that lists the maker's other games (a setting of the build).
    static inline std::string MoreAppsUrl = "https://play.google.com/store/apps/developer?id=Mondrake";

    // What the template hands the window: the two vibration rows, the five
    // switches and the test group's label.
    struct Parts {
        GameObject* vibroRightPart = nullptr;
        GameObject* vibroWrongPart = nullptr;
        Switcher* vibroRightSwitcher = nullptr;
        Switcher* vibroWrongSwitcher = nullptr;
        Switcher* soundsSwitcher = nullptr;
        Switcher* highlightCellsSwitcher = nullptr;
        Switcher* loupeSwitcher = nullptr;
        Text* groupText = nullptr;
        Popup* popup = nullptr;   // the message strip
    };
    void SetParts(const Parts& parts);

    std::string WindowName() const override { return "mainMenu_moreTab"; }

    void VibroRightButtonClick();
    void VibroWrongButtonClick();
    void SoundButtonClick();
    void HighlightCellsClick();
    void LoupeClick();
    void TutorialButtonClick();
    void Tutorial3DButtonClick();
    void RateUsButtonClick();
    void HelpButtonClick();
    void SupportButtonClick();
    void ShareAppButtonClick();
    void TermsButtonClick();
    void PrivacyButtonClick();
    void MoreAppsButtonClick();
    void ChangeGroupButtonClick();
    void CloseButtonClick();
    void UpdateGroupText();

    GameObject* GetVibroRightPart() const { return m_vibroRightPart.Get(); }
    GameObject* GetVibroWrongPart() const { return m_vibroWrongPart.Get(); }
    Switcher* GetVibroRightSwitcher() const { return m_vibroRightSwitcher.Get(); }
    Switcher* GetVibroWrongSwitcher() const { return m_vibroWrongSwitcher.Get(); }
    Switcher* GetSoundsSwitcher() const { return m_soundsSwitcher.Get(); }
    Switcher* GetHighlightCellsSwitcher() const { return m_highlightCellsSwitcher.Get(); }
    Switcher* GetLoupeSwitcher() const { return m_loupeSwitcher.Get(); }
    Text* GetGroupText() const { return m_groupText.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OpenHelp();
    Handle<GameObject> m_vibroRightPart;
    Handle<GameObject> m_vibroWrongPart;
    Handle<Switcher> m_vibroRightSwitcher;
    Handle<Switcher> m_vibroWrongSwitcher;
    Handle<Switcher> m_soundsSwitcher;
    Handle<Switcher> m_highlightCellsSwitcher;
    Handle<Switcher> m_loupeSwitcher;
    Handle<Text> m_groupText;
    Handle<Popup> m_popup;
};
