/*
 * Checks a pool component that fills itself with inactive copies of a named template and hands
 * them out. Users take a copy with GetPooledObject and activate it, and give it back by
 * deactivating it; the pool tells free from used by that flag alone. The template therefore has to
 * be registered before the pool is made. Further checks cover growth, copies destroyed from
 * outside, the end of the pool itself and a template that does not exist.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
// The paint particle effect: a root with an optional second system named "2-2".
void RegisterParticleTemplate()
{
    Templates::Register("paint_particles", [](GameObject& root) {
        GameObject* child = GameObject::Create("2-2");
        child->GetTransform().SetParent(&root.GetTransform(), false);
    });
}

// The pool sits on an object of its own, and destroying that object is how a test ends the pool.
ObjectPool* MakePool(int amount, bool willGrow, const std::string& templateName = "paint_particles")
{
    GameObject* owner = GameObject::Create("poolers");
    return owner->AddComponent<ObjectPool>(templateName, amount, willGrow);
}
}  // namespace

TEST(ObjectPool, FillsWithInactiveCopiesOfItsTemplate)
{
    HeadlessPlatform platform;
    RegisterParticleTemplate();
    ObjectPool* pool = MakePool(3, false);
    EXPECT_EQ(pool->Count(), 3);
    GameObject* copy = pool->GetPooledObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsActiveSelf());
    EXPECT_EQ(copy->GetName(), "paint_particles");
    EXPECT_NE(copy->GetTransform().Find("2-2"), nullptr);
    EXPECT_EQ(copy->GetTransform().GetParent(), nullptr);   // at the scene's root, placed in world space
}

TEST(ObjectPool, HandsOutFreeCopiesAndGrowsOnlyWhenAllowed)
{
    const struct {
        bool willGrow;
        // Both pools start with two copies. The third request gives null and leaves the count at 2
        // when growth is off, and adds a copy, making 3, when it is on.
        int expectedCount;
    } cases[] = {{false, 2}, {true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.willGrow ? "may grow" : "fixed size");
        HeadlessPlatform platform;
        RegisterParticleTemplate();
        ObjectPool* pool = MakePool(2, c.willGrow);
        std::set<GameObject*> handedOut;
        for (int i = 0; i < 2; ++i) {
            GameObject* copy = pool->GetPooledObject();
            ASSERT_NE(copy, nullptr);
            // Taking a copy does not reserve it: left inactive, it would still count as free and
            // could be handed out again.
            copy->SetActive(true);   // in use
            handedOut.insert(copy);
        }
        EXPECT_EQ(handedOut.size(), 2u);   // two different copies

        GameObject* third = pool->GetPooledObject();
        EXPECT_EQ(third != nullptr, c.willGrow);
        EXPECT_EQ(pool->Count(), c.expectedCount);
        if (third) {
            EXPECT_EQ(handedOut.count(third), 0u);
        }

        // The set is ordered by address, so this may be either copy; the check below holds for
        // both.
        GameObject* returned = *handedOut.begin();
        returned->SetActive(false);   // given back
        // The grown copy is put to use as well, so that the returned one is the only free copy
        // left.
        if (third) third->SetActive(true);
        EXPECT_EQ(pool->GetPooledObject(), returned);
    }
}

TEST(ObjectPool, DestroyedCopiesAreReplacedAndThePoolTakesItsCopiesAlong)
{
    HeadlessPlatform platform;
    RegisterParticleTemplate();
    ObjectPool* pool = MakePool(1, false);
    Object::Destroy(pool->GetPooledObject());
    platform.Step();
    GameObject* replacement = pool->GetPooledObject();
    ASSERT_NE(replacement, nullptr);
    // The destroyed copy is replaced rather than added to, so even a pool that may not grow keeps
    // its count of 1.
    EXPECT_EQ(pool->Count(), 1);

    const Handle<GameObject> copy(replacement);
    // The copies are not children of the pool's object, so they go only because the pool destroys
    // them itself.
    Object::Destroy(&pool->GetGameObject());
    platform.Step();
    EXPECT_FALSE(copy.IsAlive());
}

TEST(ObjectPool, UnknownTemplateGivesNothing)
{
    HeadlessPlatform platform;
    Log::SetEcho(false);
    LogCapture log;
    ObjectPool* pool = MakePool(4, true, "no_such_effect");
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
    EXPECT_EQ(pool->Count(), 0);
    // One line is from the fill, which gave up after the first of four copies, and one from
    // GetPooledObject trying to grow the empty pool.
    EXPECT_EQ(log.Count("no template named \"no_such_effect\""), 2);   // the fill stopped at the first
    Log::SetEcho(true);
}
