/*
 * Forwards a component's requests to the parts that do the work: its game object, the world for
 * enabling, and the scheduler for routines.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

const std::string& Component::GetName() const { return m_gameObject->GetName(); }

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && m_gameObject->IsActiveInHierarchy() && !m_destroyRequested;
}

void Component::SetEnabled(bool enabled)
{
    // Setting the same value again must not count as a scene change.
    if (m_enabled == enabled) return;
    // Written before RefreshEnabled, which is handed the component but not the new value.
    m_enabled = enabled;
    SceneChanges::Note();
    World::Get().RefreshEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    return RoutineScheduler::Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) { RoutineScheduler::Stop(routine); }

void Component::StopAllRoutines() { RoutineScheduler::StopAll(*this); }
