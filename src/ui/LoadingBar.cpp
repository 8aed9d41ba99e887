#include "src/ui/LoadingBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace {
constexpr float MaxStepSeconds = 0.05f;
constexpr float TurnDegreesPerSecond = 360.0f;
}  // namespace

void LoadingBar::Start()
{
    m_started = true;
    StartBar();
}

void LoadingBar::OnEnable()
{
    // Hiding the bar stops its colours; showing it again starts them anew.
    if (m_started) StartBar();
}

void LoadingBar::StartBar()
{
    GetGameObject().SetActive(true);
    // The lists are checked before anything indexes them: colour i is given to image i.
    if (!ListsMatch()) {
        if (!m_reportedMismatch) Log::Error("LoadingBar: wrong parameters! Images.Count != Colors.Count");
        m_reportedMismatch = true;
        return;
    }
    StopAllRoutines();
    StartRoutine(ColorCoroutine());
    for (std::size_t i = 0; i < m_images.size(); ++i)
        if (Image* image = m_images[i].Get()) image->SetColor(m_colors[i]);
}

void LoadingBar::Paint(std::size_t step)
{
    const std::size_t n = m_images.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Image* image = m_images[i].Get()) image->SetColor(m_colors[(i + n - step % n) % n]);
}

Routine LoadingBar::ColorCoroutine()
{
    if (m_images.empty()) co_return;
    for (std::size_t step = 1;; step = step % m_images.size() + 1) {
        Paint(step);
        co_await WaitSeconds(m_deltaTime);
    }
}

void LoadingBar::Update()
{
    GetTransform().Rotate({0.0f, 0.0f, std::min(MaxStepSeconds, Time::DeltaTime()) * TurnDegreesPerSecond});
}
