/*
 * Drives a ring of coloured images with two independent motions: Update turns the whole ring each
 * frame, while a coroutine shifts the colours from image to image. AddSpinner builds such a ring
 * from circles and fills both lists, and the colours begin with Start.
 */
#include "src/ui/LoadingBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/kit/UiBuild.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float MaxStepSeconds = 0.05f;
constexpr float TurnDegreesPerSecond = 360.0f;
constexpr int SpinnerDots = 8;
constexpr float SpinnerStepSeconds = 0.08f;
}  // namespace

LoadingBar* LoadingBar::AddSpinner(Transform& parent, float sideUnits, Color dotColor)
{
    RectTransform* ring = UiBuild::Placed("Spinner", parent, {.size = {sideUnits, sideUnits}});
    LoadingBar* bar = ring->GetGameObject().AddComponent<LoadingBar>();
    const float dot = sideUnits * 0.2f;
    // Keeps the dots inside the square: for a side of 100 the dots are 20 wide and their centres
    // lie 40 from the middle.
    const float radius = (sideUnits - dot) * 0.5f;
    for (int i = 0; i < SpinnerDots; ++i) {
        // Clockwise from the top, so the bright dot leads the turn.
        const float angle = std::numbers::pi_v<float> * 0.5f - 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SpinnerDots;
        RectTransform* rect = UiBuild::Placed(
            "Dot", *ring, {.position = {std::cos(angle) * radius, std::sin(angle) * radius}, .size = {dot, dot}});
        bar->m_images.emplace_back(UiBuild::AddCircle(*rect, dotColor));
        // Fades from full alpha at the first dot to about 0.26 at the eighth.
        const float alpha = 1.0f - 0.85f * static_cast<float>(i) / SpinnerDots;
        bar->m_colors.push_back(Color{dotColor.r, dotColor.g, dotColor.b, dotColor.a * alpha});
    }
    bar->m_deltaTime = SpinnerStepSeconds;
    return bar;
}

// Until this has run, OnEnable does nothing, which leaves time to fill the lists after the
// component is added.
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
    // A repeated start must not leave two coroutines painting the same images.
    StopAllRoutines();
    StartRoutine(ColorCoroutine());
    for (std::size_t i = 0; i < m_images.size(); ++i)
        if (Image* image = m_images[i].Get()) image->SetColor(m_colors[i]);
}

// Adding n before subtracting keeps the unsigned index from wrapping below zero. With 8 images at
// step 1, image 0 takes colour 7 and image 1 takes colour 0.
void LoadingBar::Paint(std::size_t step)
{
    const std::size_t n = m_images.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Image* image = m_images[i].Get()) image->SetColor(m_colors[(i + n - step % n) % n]);
}

Routine LoadingBar::ColorCoroutine()
{
    // An empty ring would make the step below a remainder by zero.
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
