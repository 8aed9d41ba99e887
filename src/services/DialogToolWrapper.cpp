/*
 * Turns each question into one panel call and routes the index of the pressed button back to the
 * caller. A show method with an answer to deliver stores its callback in a static slot before it
 * looks up the panel, and the plain functions given to the panel read that slot later. Index 1 is
 * the second button, the one that agrees; any other index counts as a refusal.
 */
#include "src/services/DialogToolWrapper.h"

#include "engine/core/Log.h"
#include "src/core/AppData.h"
#include "src/services/ActionSheetPanel.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/RateUsTool.h"
#include "src/ui/localisation/LocalizationManager.h"

#include <string>
#include <string_view>
#include <utility>

namespace {
std::string Localised(std::string_view key) { return LocalizationManager::Instance().GetString(key); }

ActionSheetPanel* Panel(const char* dialogName)
{
    // May be null, so each caller has to test the result before showing anything.
    ActionSheetPanel* panel = ActionSheetWrapper::actionSheet.Get();
    if (!panel) Log::Error(std::string("services: no action sheet panel for the ") + dialogName + " dialog; it is not shown");
    return panel;
}

void OnDeleteAnswer(int index)
{
    // Runs a copy, because a handler that shows another delete dialog assigns the static and would
    // otherwise replace itself while running.
    const std::function<void(bool)> handler = DialogToolWrapper::DeleteDialogCloseHandler;
    if (handler) handler(index == 1);
}

void OnRateUsAnswer(int index)
{
    if (index == 1) {
        AppData::SetAppRated(true);
        RateUsTool::OpenRateUs();
    }
    const std::function<void()> handler = DialogToolWrapper::RateUsDialogCloseHandler;
    if (handler) handler();
}
}  // namespace

void DialogToolWrapper::ShowNoInternetDialog()
{
    if (ActionSheetPanel* panel = Panel("no-internet")) panel->ShowOneButtonDialog(Localised(""), Localised("connectionerror"), Localised("ok"));
}

void DialogToolWrapper::ShowDeleteDialog(std::function<void(bool)> callback)
{
    DeleteDialogCloseHandler = std::move(callback);
    ActionSheetPanel* panel = Panel("delete");
    if (!panel) {
        OnDeleteAnswer(0);   // nothing is deleted without the user's yes
        return;
    }
    panel->Show2ButtonsDialog(Localised("delete_title"), Localised("delete_body"), Localised("cancel"), Localised("delete"), OnDeleteAnswer);
}

void DialogToolWrapper::ShowRateUsDialog(std::function<void()> closeHandler)
{
    // Counted before the panel lookup, so a question that could not be shown counts too.
    AppData::AddNewRateUsView();
    RateUsDialogCloseHandler = std::move(closeHandler);
    ActionSheetPanel* panel = Panel("rate-us");
    if (!panel) {
        // Takes the "no" path: the app is not marked rated, but closeHandler still runs.
        OnRateUsAnswer(0);
        return;
    }
    panel->Show2ButtonsDialog(Localised("MyTessoly"), Localised("applike") + "\r\n" + Localised("rateus"), Localised("no"), Localised("yes"),
                              OnRateUsAnswer);
}

void DialogToolWrapper::ShowLoginToFbDialog(std::function<void()> onFacebookLogin)
{
    OnFacebookLogin = std::move(onFacebookLogin);
    if (ActionSheetPanel* panel = Panel("sign-in"))
        panel->Show2ButtonsDialog(Localised(""), Localised("login_to_fb_text"), Localised("cancel"), Localised("ok"), [](int) {});
}
