/*
 * Keeps a smoothed frame time in Update and draws it as text from a debug GUI callback registered
 * while the component is enabled. Both return at once outside test mode, so the smoothed value
 * stands still until the mode is on.
 */
#include "src/core/FPSDisplay.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/debuggui/DebugGui.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr float Smoothing = 0.1f;
constexpr Color LabelColor{0.0f, 0.0f, 0.5f, 1.0f};

double RoundedHalfAway(double value, int decimals)
{
    // Rounding first settles halves that printf by itself would usually send to the even digit:
    // 2.5 becomes 3, not 2.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}
}  // namespace

std::string FPSDisplay::Text(float frameSeconds)
{
    const double milliseconds = static_cast<double>(frameSeconds * 1000.0f);
    // With no frame time there is no rate to show, rather than an infinite one.
    const double fps = frameSeconds > 0.0f ? static_cast<double>(1.0f / frameSeconds) : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", RoundedHalfAway(milliseconds, 1), RoundedHalfAway(fps, 0));
    return text;
}

void FPSDisplay::OnEnable() { m_guiClient = DebugGui::AddClient([this] { OnGui(); }); }

void FPSDisplay::OnDisable()
{
    DebugGui::RemoveClient(m_guiClient);
    m_guiClient = 0;
}

void FPSDisplay::Update()
{
    if (!m_isTest) return;
    // Each frame closes a tenth of the gap: from 0, steady frames of 0.02 s give 0.002, then
    // 0.0038, so the label needs some frames to settle.
    deltaTime += (Time::UnscaledDeltaTime() - deltaTime) * Smoothing;
}

void FPSDisplay::OnGui()
{
    if (!m_isTest) return;
    // Two percent of the screen height in whole pixels, used for both the line and its font: 1080
    // gives 21.
    const int height = Screen::Height() * 2 / 100;
    DebugGui::Label({0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(height)}, Text(deltaTime),
                    {.fontSize = height, .color = LabelColor, .wrap = false});
}
