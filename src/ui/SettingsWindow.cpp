/*
 * Runs the settings tab: it mirrors the stored settings in the switches and turns row clicks into
 * setting changes, opened windows, web pages and service calls. The parts must be handed over
 * before Awake runs, because Awake passes over empty handles and afterwards a switch moves only
 * when its own row is clicked. A switch click flips the value in AppData, reads it back and slides
 * the switch to the result. The test group's label is refreshed whenever the window is enabled and
 * after each change of group.
 */
#include "src/ui/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/core/AppData.h"
#include "src/data/AppPathsConfig.h"
#include "src/services/AdvertisingTypes.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/services/BackgroundMusic.h"
#include "src/services/BrowserWrapper.h"
#include "src/services/OruPluginWrapper.h"
#include "src/services/RateUsTool.h"
#include "src/services/ShareWrapper.h"
#include "src/ui/HelpWindow.h"
#include "src/ui/Switcher.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/WindowManager.h"
#include "src/ui/WindowParts.h"
#include "src/ui/kit/Popup.h"

namespace {
// The highest group that ChangeGroupButtonClick reaches before it wraps round to 1.
constexpr int LastTestGroup = 10;

void Click()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

// For the first display in Awake; clicks go through Slide, which passes false instead. An empty or
// dead handle is ignored.
void SetFast(const Handle<Switcher>& switcher, bool value)
{
    if (Switcher* s = switcher.Get()) s->UpdateState(value, true);
}

void Slide(const Handle<Switcher>& switcher, bool value)
{
    if (Switcher* s = switcher.Get()) s->UpdateState(value, false);
}

void OpenPage(const std::string& url) { BrowserWrapper::OpenUrl(url); }
}  // namespace

void SettingsWindow::SetParts(const Parts& parts)
{
    m_vibroRightPart = parts.vibroRightPart;
    m_vibroWrongPart = parts.vibroWrongPart;
    m_vibroRightSwitcher = parts.vibroRightSwitcher;
    m_vibroWrongSwitcher = parts.vibroWrongSwitcher;
    m_soundsSwitcher = parts.soundsSwitcher;
    m_highlightCellsSwitcher = parts.highlightCellsSwitcher;
    m_loupeSwitcher = parts.loupeSwitcher;
    m_groupText = parts.groupText;
    m_popup = parts.popup;
}

void SettingsWindow::Awake()
{
    // AppData is the source of truth: the switches hold no setting of their own and are set from
    // it here.
    SetFast(m_vibroRightSwitcher, AppData::GetVibroRightEnabled());
    SetFast(m_vibroWrongSwitcher, AppData::GetVibroWrongEnabled());
    SetFast(m_soundsSwitcher, AppData::GetSoundsEnabled());
    SetFast(m_highlightCellsSwitcher, AppData::GetBulbMode());
    SetFast(m_loupeSwitcher, AppData::GetLoupeEnabled());
    if (GameObject* row = m_vibroRightPart.Get()) row->SetActive(true);
    if (GameObject* row = m_vibroWrongPart.Get()) row->SetActive(true);
}

void SettingsWindow::OnEnable()
{
    BaseWindow::OnEnable();
    UpdateGroupText();
}

void SettingsWindow::UpdateGroupText()
{
    // Asks the plug-in rather than remembering a number, so the label shows the group the plug-in
    // reports.
    if (Text* text = m_groupText.Get()) text->SetText(ToString(OruPluginWrapper::GetAbTestGroup()));
}

void SettingsWindow::VibroRightButtonClick()
{
    // The value is read back from AppData for the switch instead of reusing the negated one, so
    // the switch shows what was stored.
    AppData::SetVibroRightEnabled(!AppData::GetVibroRightEnabled());
    Slide(m_vibroRightSwitcher, AppData::GetVibroRightEnabled());
    Click();
}

void SettingsWindow::VibroWrongButtonClick()
{
    AppData::SetVibroWrongEnabled(!AppData::GetVibroWrongEnabled());
    Slide(m_vibroWrongSwitcher, AppData::GetVibroWrongEnabled());
    Click();
}

void SettingsWindow::SoundButtonClick()
{
    AppData::SetSoundsEnabled(!AppData::GetSoundsEnabled());
    Slide(m_soundsSwitcher, AppData::GetSoundsEnabled());
    // Before the sound components read the setting again: heard when sounds
    // go off, silent when they come on.
    Click();
    OruPluginWrapper::UpdateSoundState();
    // The plug-in, the music and the sound manager are told one after another; either of the last
    // two may be absent and is then skipped.
    if (BackgroundMusic* music = BackgroundMusic::musicMgr()) music->RefreshSettings();
    if (AudioManager* audio = AudioManager::Instance()) audio->RefreshSettings();
}

void SettingsWindow::HighlightCellsClick()
{
    AppData::SetBulbMode(!AppData::GetBulbMode());
    Slide(m_highlightCellsSwitcher, AppData::GetBulbMode());
    Click();
}

void SettingsWindow::LoupeClick()
{
    AppData::SetLoupeEnabled(!AppData::GetLoupeEnabled());
    Slide(m_loupeSwitcher, AppData::GetLoupeEnabled());
    Click();
}

void SettingsWindow::TutorialButtonClick()
{
    // Init is called on the window the manager returns, so without a manager or a window nothing
    // is set up; the click sounds either way.
    if (WindowManager* windows = WindowManager::Instance())
        if (TutorialWindow* tutorial = windows->OpenTutorial()) tutorial->Init("settings", "2D");
    Click();
}

void SettingsWindow::Tutorial3DButtonClick()
{
    if (WindowManager* windows = WindowManager::Instance())
        if (TutorialWindow* tutorial = windows->OpenTutorial3D()) tutorial->Init("settings", "3D");
    Click();
}

void SettingsWindow::RateUsButtonClick()
{
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->RateUsClicked();
    RateUsTool::OpenRateUs();
    Click();
}

void SettingsWindow::HelpButtonClick()
{
    OpenHelp();
    Click();
}

// The help ends with the support and legal addresses, so support opens it too.
void SettingsWindow::SupportButtonClick()
{
    OpenHelp();
    Click();
}

void SettingsWindow::OpenHelp()
{
    if (WindowManager* windows = WindowManager::Instance())
        if (HelpWindow* help = windows->OpenHelpWindow()) help->Init();
}

void SettingsWindow::ShareAppButtonClick()
{
    // Any status but Failure counts as handled, and only Failure brings up the message strip.
    if (ShareWrapper::ShareApp() != ShareWrapper::ShareStatus::Failure) return;
    // A desktop has no share sheet for a text: the row would seem to do nothing.
    WindowParts::ShowMessage(m_popup.Get(), "share_unavailable");
}

void SettingsWindow::TermsButtonClick() { OpenPage(AppPathsConfig::TermsUrl); }

void SettingsWindow::PrivacyButtonClick() { OpenPage(AppPathsConfig::PrivacyUrl); }

void SettingsWindow::MoreAppsButtonClick()
{
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->MoreAppsClicked();
    OpenPage(MoreAppsUrl);
}

void SettingsWindow::ChangeGroupButtonClick()
{
    // Steps through the groups in a ring: 3 becomes 4, while 10, or anything above it, becomes 1.
    // Group 0 is never chosen, though a current value of 0 moves on to 1.
    const int current = static_cast<int>(OruPluginWrapper::GetAbTestGroup());
    const int next = current >= LastTestGroup ? 1 : current + 1;
    OruPluginWrapper::SetDefaultAbTestGroup(static_cast<ABTestGroup>(next));
    UpdateGroupText();
}

void SettingsWindow::CloseButtonClick()
{
    // The steps after CloseMe use no member of this window, so they don't depend on what closing
    // does to it.
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
    Click();
}
