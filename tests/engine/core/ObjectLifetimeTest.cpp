/*
 * Covers the life of objects and components: creation, waking, activation, parenting, lookup,
 * templates and destruction. The tests build small trees on a headless platform, change them, and
 * step frames where an effect is due only at the end of a frame. Handles are used to ask about
 * things that may already be gone, since a plain pointer could not be used then. Local components
 * count the callbacks they get, which shows not just that a callback came but how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
struct Marker : Component {
    int value = 0;
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};
// Empty on purpose: it only has to be a second component type that stays when the Marker is
// removed.
struct Other : Component {};
}  // namespace

TEST(ObjectLifetime, HandlesReadEmptyOnceTheObjectIsDestroyed)
{
    HeadlessPlatform platform;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetParent(&parent->GetTransform());
    // The handles must be taken while the objects live; after the step they are the only way to
    // ask about them.
    Handle<GameObject> parentHandle = parent;
    Handle<Marker> childMarker = child->AddComponent<Marker>();
    Handle<Transform> childTransform = &child->GetTransform();

    Object::Destroy(parent);
    EXPECT_TRUE(parentHandle.IsAlive()) << "the object lives to the end of the frame";
    platform.Step();
    EXPECT_FALSE(parentHandle.IsAlive());
    EXPECT_EQ(childMarker.Get(), nullptr) << "children go with their parent";
    EXPECT_EQ(childTransform.Get(), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST(ObjectLifetime, DestroyingAComponentLeavesItsObject)
{
    HeadlessPlatform platform;
    GameObject* object = GameObject::Create("object");
    Handle<Marker> marker = object->AddComponent<Marker>();
    object->AddComponent<Other>();
    // Takes effect within the call, so no frame is stepped before the checks, unlike with Destroy.
    Object::DestroyImmediate(marker.Get());
    EXPECT_FALSE(marker.IsAlive());
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    EXPECT_NE(object->GetComponent<Other>(), nullptr);
}

TEST(ObjectLifetime, DeactivationDisablesTheSubtreeAndReactivationEnablesItAgain)
{
    struct Counter : Component {
        int enables = 0, disables = 0, updates = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
        void Update() override { ++updates; }
    };
    HeadlessPlatform platform;
    GameObject* root = GameObject::Create("root");
    GameObject* leaf = GameObject::Create("leaf");
    leaf->GetTransform().SetParent(&root->GetTransform());
    auto* counter = leaf->AddComponent<Counter>();
    platform.Step();
    root->SetActive(false);
    EXPECT_FALSE(leaf->IsActiveInHierarchy());
    // Switching off the root leaves the leaf's own flag set, which is why the leaf comes back
    // without being activated itself.
    EXPECT_TRUE(leaf->IsActiveSelf());
    platform.StepFrames(3);
    // The one update is from the step before deactivation; the three frames after it add none.
    EXPECT_EQ(counter->updates, 1);
    EXPECT_EQ(counter->disables, 1);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr) << "Find sees active objects only";
    root->SetActive(true);
    platform.Step();
    // One enable came when the component was added and one when the root was switched on again.
    EXPECT_EQ(counter->enables, 2);
    EXPECT_EQ(counter->updates, 2);
}

TEST(ObjectLifetime, ComponentOnAnInactiveObjectWakesWhenItIsActivated)
{
    struct Waker : Component {
        int awakes = 0;
        void Awake() override { ++awakes; }
    };
    HeadlessPlatform platform;
    GameObject* object = GameObject::Create("sleeper");
    object->SetActive(false);
    auto* waker = object->AddComponent<Waker>();
    EXPECT_EQ(waker->awakes, 0);
    object->SetActive(true);
    // Off and on a second time, to show that Awake runs at the first activation only and not at
    // each one.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(waker->awakes, 1);
}

TEST(ObjectLifetime, FindByNamePathTagAndType)
{
    HeadlessPlatform platform;
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel");
    panel->GetTransform().SetParent(&canvas->GetTransform());
    panel->SetTag("Finish");
    panel->AddComponent<Marker>()->value = 7;

    EXPECT_EQ(GameObject::Find("Canvas"), canvas);
    // A bare name finds a child at depth as well as a root, while a path must name parent before
    // child, so the reversed path below gives null.
    EXPECT_EQ(GameObject::Find("Panel"), panel);
    EXPECT_EQ(GameObject::Find("Canvas/Panel"), panel);
    EXPECT_EQ(GameObject::Find("Panel/Canvas"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Finish"), panel);
    EXPECT_EQ(FindObjectOfType<Marker>()->value, 7);
    EXPECT_EQ(canvas->GetComponentInChildren<Marker>()->value, 7);
    EXPECT_EQ(panel->GetComponentInParent<Marker>()->value, 7);
    EXPECT_EQ(canvas->GetTransform().Find("Panel"), &panel->GetTransform());
}

TEST(ObjectLifetime, TemplatesInstantiateUnderTheParentAndWakeAfterBuilding)
{
    HeadlessPlatform platform;
    struct ChildCounter : Component {
        std::size_t childrenAtAwake = 0;
        // Counts the children at the moment of waking. The builder adds this component before it
        // creates the children, so a count of 2 proves that Awake waited until the builder was
        // done.
        void Awake() override { childrenAtAwake = GetTransform().ChildCount(); }
    };
    Templates::Register("share_window", [](GameObject& root) {
        root.AddComponent<ChildCounter>();
        for (const char* name : {"title", "close"}) GameObject::Create(name)->GetTransform().SetParent(&root.GetTransform(), false);
    });
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* window = Templates::Instantiate("share_window", &canvas->GetTransform());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetName(), "share_window");
    EXPECT_EQ(window->GetTransform().GetParent(), &canvas->GetTransform());
    EXPECT_EQ(window->GetComponent<ChildCounter>()->childrenAtAwake, 2u);

    LogCapture log;
    Log::SetEcho(false);
    // An unknown name gives null and a log line holding the name, so callers have to check the
    // result.
    EXPECT_EQ(Templates::Instantiate("missing_window"), nullptr);
    Log::SetEcho(true);
    EXPECT_TRUE(log.Contains("missing_window"));
    Templates::Clear();
}

TEST(ObjectLifetime, TransformKeepsWorldPoseWhenReparented)
{
    HeadlessPlatform platform;
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetPosition({12, 4, 0});
    child->GetTransform().SetParent(&parent->GetTransform(), true);
    // The parent sits at x = 10 with scale 2, so world (12, 4) becomes local ((12 - 10) / 2, 4 /
    // 2) = (1, 2), while the world position stays as it was.
    EXPECT_NEAR(child->GetTransform().GetLocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child->GetTransform().GetLocalPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(child->GetTransform().GetPosition().x, 12.0f, 1e-4f);

    GameObject* other = GameObject::Create("other");
    other->GetTransform().SetParent(&parent->GetTransform(), false);
    // The first child already has index 0, so a newly attached one goes to the end, at 1.
    EXPECT_EQ(other->GetTransform().GetSiblingIndex(), 1);
    other->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent->GetTransform().GetChild(0), &other->GetTransform());

    LogCapture log;
    Log::SetEcho(false);
    // The child already hangs under the parent, so this would close a loop; the call is refused
    // and the parent remains a root.
    parent->GetTransform().SetParent(&child->GetTransform());
    Log::SetEcho(true);
    EXPECT_EQ(parent->GetTransform().GetParent(), nullptr) << "no cycles";
}

TEST(ObjectLifetime, RotationsFollowTheLeftHandedYUpConvention)
{
    // 90 degrees about y turns forward (+z) to right (+x).
    const Vector3 turned = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    // Converts angles to a quaternion and back. All three lie well below 90 degrees, away from
    // gimbal lock, where the same rotation could come back as different angles.
    const Vector3 angles = Quaternion::Euler(30, 45, 60).EulerAngles();
    EXPECT_NEAR(angles.x, 30.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 45.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 60.0f, 1e-3f);
}

TEST(ObjectLifetime, DestroyingABigTreeDestroysEveryChildOnce)
{
    HeadlessPlatform platform;
    GameObject* root = GameObject::Create("3DVox");
    std::vector<Handle<Marker>> markers;
    for (int i = 0; i < 2000; ++i) {
        GameObject* cube = GameObject::Create("cube");
        cube->GetTransform().SetParent(&root->GetTransform(), false);
        markers.emplace_back(cube->AddComponent<Marker>());
    }
    int destroyedCount = 0;
    struct Watcher : Component {
        // Points at a counter in the test because the component itself is gone by the time the
        // count is read.
        int* count = nullptr;
        void OnDestroy() override { ++*count; }
    };
    // One watcher among the 2000 children: a count of 1 shows that its OnDestroy was neither
    // skipped nor repeated while the tree was taken down.
    root->GetTransform().GetChild(7)->GetGameObject().AddComponent<Watcher>()->count = &destroyedCount;
    Object::Destroy(root);
    platform.Step();
    EXPECT_EQ(destroyedCount, 1);
    for (const auto& marker : markers) EXPECT_FALSE(marker.IsAlive());
    EXPECT_EQ(GameObject::Find("cube"), nullptr);
}
