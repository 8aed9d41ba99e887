/*
 * Averages the frames' own rates over short windows and draws the latest average from a callback
 * registered in OnEnable and removed in OnDisable. Update and OnGui meet only in m_fps, so the
 * shown figure changes once per window, not once per frame.
 */
#include "src/core/DebugController.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/debuggui/DebugGui.h"

#include <charconv>

namespace {
constexpr int DefaultFrameRate = -1;
constexpr float TopMarginPixels = 12.0f;   // below the long-press strip along the top edge
}  // namespace

void DebugController::ClickDebugTexts()
{
    m_enableDebugTexts = !m_enableDebugTexts;
    OnEnableDebugTexts.Invoke(m_enableDebugTexts);
}

std::string DebugController::FpsText(float fps)
{
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, fps);
    return "fps: " + std::string(digits, written.ptr);
}

int DebugController::NextTargetFrameRate(int current)
{
    // Any negative target counts as the default, and a value outside the cycle falls back to it:
    // 60 gives -1, which then gives 30.
    if (current < 0) return 30;
    if (current == 30) return 20;
    return DefaultFrameRate;
}

void DebugController::Awake() { Instance = this; }

void DebugController::OnEnable() { m_guiClient = DebugGui::AddClient([this] { OnGui(); }); }

void DebugController::OnDisable()
{
    // The registered callback captures this, so it must not outlive the component.
    DebugGui::RemoveClient(m_guiClient);
    m_guiClient = 0;
}

void DebugController::Update()
{
    const float frameSeconds = Time::DeltaTime();
    if (!(frameSeconds > 0.0f)) return;   // a paused or zero-length frame says nothing of the rate
    m_timeleft -= frameSeconds;
    // At time scale 1, frames of 0.02 s and 0.04 s add 50 and 25, and the window gives their mean,
    // 37.5, not 2 / 0.06 = 33.3.
    m_accum += Time::TimeScale() / frameSeconds;
    ++m_frames;
    // m_timeleft starts at 0, so the first measured frame closes a window by itself and gives a
    // figure at once.
    if (m_timeleft > 0.0f) return;
    m_fps = m_accum / static_cast<float>(m_frames);
    m_timeleft = m_updateInterval;
    m_accum = 0.0f;
    m_frames = 0;
}

void DebugController::OnGui()
{
    // The external drawing comes before the switch is tested, so it shows even while the debug
    // texts are off.
    if (externalGui) {
        externalGui();
        return;
    }
    if (!m_enableDebugTexts) return;
    const GuiContent content(FpsText(m_fps));
    const Vector2 size = DebugGui::ButtonSize(content);
    const Rect rect{(static_cast<float>(Screen::Width()) - size.x) / 2.0f, TopMarginPixels, size.x, size.y};
    if (!DebugGui::Button(rect, content)) return;
    const int target = Time::TargetFrameRate();
    Log::Info(": " + std::to_string(target));
    Time::SetTargetFrameRate(NextTargetFrameRate(target));
}
