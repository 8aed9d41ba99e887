/*
 * Shows the rating window, reports the view and the rating to AppData, and hands control back
 * through a one-shot close handler.
 */
#include "src/ui/kit/panels/RateUsWindow.h"

#include "engine/core/GameObject.h"
#include "src/core/AppData.h"
#include "src/services/RateUsTool.h"

void RateUsWindow::Init(std::function<void()> closeHandler)
{
    m_closeHandler = std::move(closeHandler);
    GetGameObject().SetActive(true);
    AppData::AddNewRateUsView();
}

void RateUsWindow::YesButtonClick()
{
    RateUsTool::OpenRateUs();
    AppData::SetAppRated(true);
}

void RateUsWindow::Close()
{
    GetGameObject().SetActive(false);
    const std::function<void()> handler = std::move(m_closeHandler);
    // A moved-from std::function has an unspecified value; clearing it before the call also lets
    // the handler call Init again without losing its new handler.
    m_closeHandler = nullptr;
    if (handler) handler();
}
