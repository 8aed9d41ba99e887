/*
 * Gives each object its life token and an id counted up from 1, and passes destruction on to
 * World.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace {
std::uint64_t s_nextInstanceId = 1;
}

Object::Object()
    : m_life(std::make_shared<char>(0)), m_lifeWatch(m_life), m_instanceId(s_nextInstanceId++)
{
}

void Object::Destroy(Object* object) { World::Get().RequestDestroy(object); }

void Object::DestroyImmediate(Object* object) { World::Get().DestroyNow(object); }
