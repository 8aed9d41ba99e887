/*
 * Slides a message strip in and out with routines and keeps a list, shared by all popups, of those
 * shown. A show runs ShowCoroutine, which goes on to CloseCoroutine when m_showTime is positive;
 * the buttons, Close and CloseLatestShown reach the same close through BeginClose. Both Begin
 * methods stop the routine under way first, so two slides never move the strip at once.
 */
#include "src/ui/kit/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float SlideSeconds = 0.3f;
}  // namespace

void Popup::PlaceStrip(Vector2 position)
{
    if (RectTransform* strip = m_messagePanel.Get()) strip->SetAnchoredPosition(position);
}

void Popup::SetShown(bool shown)
{
    m_shown = shown;
    // Taking this popup out before adding it keeps it listed once and makes it the latest; dead
    // handles go in the same pass.
    std::erase_if(s_shown, [this](const Handle<Popup>& popup) { return !popup.IsAlive() || popup.Get() == this; });
    if (shown) s_shown.emplace_back(this);
}

bool Popup::CloseLatestShown()
{
    for (auto it = s_shown.rbegin(); it != s_shown.rend(); ++it) {
        Popup* popup = it->Get();
        if (!popup || !popup->m_shown || !popup->GetGameObject().IsActiveInHierarchy()) continue;
        popup->BeginClose();
        return true;
    }
    return false;
}

void Popup::Init()
{
    // A slide left running would move the strip after it was put away.
    StopAllRoutines();
    SetShown(false);
    PlaceStrip(m_messageClosedPos);
    if (RectTransform* strip = m_messagePanel.Get()) strip->GetGameObject().SetActive(false);
}

bool Popup::CanShow() const { return m_messagePanel.IsAlive() && m_message.IsAlive(); }

void Popup::BeginShow()
{
    m_messagePanel->GetGameObject().SetActive(true);
    SetShown(true);
    // The message on screen gives way: its slide and its timer stop here.
    StopAllRoutines();
    if (GetGameObject().IsActiveInHierarchy()) StartRoutine(ShowCoroutine());
}

void Popup::Show(const std::string& text, int seconds)
{
    if (!CanShow()) return;
    m_showTime = static_cast<float>(seconds);
    m_message->SetText(text);
    BeginShow();
}

// m_showTime stays as it is here, so the template's value or the last timed Show decides how long
// the strip stays.
void Popup::Show(const std::string& text, std::function<void()> firstButtonClick, std::function<void()> secondButtonClick)
{
    if (!CanShow()) return;
    m_message->SetText(text);
    m_firstButtonClick = std::move(firstButtonClick);
    m_secondButtonClick = std::move(secondButtonClick);
    BeginShow();
}

void Popup::FirstButtonClick()
{
    if (m_firstButtonClick) {
        // Calling a copy lets the callback replace the member, for instance through Show, while it
        // is still running.
        const std::function<void()> callback = m_firstButtonClick;
        callback();
    }
    BeginClose();
}

void Popup::SecondButtonClick()
{
    if (m_secondButtonClick) {
        const std::function<void()> callback = m_secondButtonClick;
        callback();
    }
    BeginClose();
}

void Popup::Close() { BeginClose(); }

void Popup::BeginClose()
{
    // A close replaces the show under way, whose timer would close it a second time.
    StopAllRoutines();
    if (GetGameObject().IsActiveInHierarchy()) StartRoutine(CloseCoroutine());
}

Routine Popup::SlideCoroutine(Vector2 from, Vector2 to)
{
    float remaining = SlideSeconds;
    // A way of 150 units gives 500 a second. Steps add to the strip's current position, and
    // PlaceStrip sets the exact end.
    const Vector2 velocity = (to - from) / SlideSeconds;
    for (;;) {
        const float dt = Time::DeltaTime();
        if (dt >= remaining) break;
        remaining -= dt;
        if (RectTransform* strip = m_messagePanel.Get()) strip->SetAnchoredPosition(strip->GetAnchoredPosition() + velocity * dt);
        co_await WaitFrame();
    }
    PlaceStrip(to);
}

Routine Popup::ShowCoroutine()
{
    co_await WaitFrame();
    if (GameObject* plane = m_blockPlane.Get()) plane->SetActive(true);
    PlaceStrip(m_messageClosedPos);
    co_await SlideCoroutine(m_messageClosedPos, m_messageOpenedPos);
    if (m_showTime <= 0.0f) co_return;   // stays until closed
    co_await WaitSeconds(m_showTime);
    // Awaited directly, because BeginClose would stop the routine that is running here.
    co_await CloseCoroutine();
}

Routine Popup::CloseCoroutine()
{
    // Done before the slide, so a second CloseLatestShown during it reaches the popup shown
    // earlier.
    SetShown(false);
    if (GameObject* plane = m_blockPlane.Get()) plane->SetActive(false);
    co_await SlideCoroutine(m_messageOpenedPos, m_messageClosedPos);
    if (RectTransform* strip = m_messagePanel.Get()) strip->GetGameObject().SetActive(false);
}
