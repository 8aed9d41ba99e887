#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<Handle<RectTransform>>& Marked()
{
    static std::vector<Handle<RectTransform>> marked;
    return marked;
}

template <typename Interface>
std::vector<Interface*> EnabledOf(const RectTransform& rect)
{
    std::vector<Interface*> found;
    for (const auto& component : rect.GetGameObject().Components())
        if (auto* match = ComponentCast<Interface>(component.get()); match && component->IsActiveAndEnabled())
            found.push_back(match);
    return found;
}

bool HasEnabledGroup(const RectTransform* rect) { return rect && !EnabledOf<ILayoutGroup>(*rect).empty(); }

int Depth(const Transform& t)
{
    int depth = 0;
    for (const Transform* p = t.GetParent(); p; p = p->GetParent()) ++depth;
    return depth;
}

// Sizes are asked bottom up: a parent's size depends on its children's.
template <typename Action>
void CalculateInputs(RectTransform& rect, Action action)
{
    const std::vector<ILayoutElement*> elements = EnabledOf<ILayoutElement>(rect);
    // Without an element or a group here the subtree has nothing to say; any
    // controller deeper down is a root of its own.
    if (elements.empty() && !HasEnabledGroup(&rect)) return;
    for (Transform* child : rect.Children())
        if (auto* childRect = ComponentCast<RectTransform>(child)) CalculateInputs(*childRect, action);
    for (ILayoutElement* element : elements) action(*element);
}

// Controllers run top down: children are placed inside the size their parent got.
template <typename Action>
void Control(RectTransform& rect, Action action)
{
    std::vector<Component*> controllers;
    for (const auto& component : rect.GetGameObject().Components())
        if (ComponentCast<ILayoutController>(component.get()) && component->IsActiveAndEnabled())
            controllers.push_back(component.get());
    if (controllers.empty()) return;
    // Self controllers first: a group lays its children out in its final size.
    for (Component* c : controllers)
        if (ComponentCast<ILayoutSelfController>(c)) action(*ComponentCast<ILayoutController>(c));
    for (Component* c : controllers)
        if (!ComponentCast<ILayoutSelfController>(c)) action(*ComponentCast<ILayoutController>(c));
    for (Transform* child : rect.Children())
        if (auto* childRect = ComponentCast<RectTransform>(child)) Control(*childRect, action);
}
}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect)
{
    RectTransform* root = &rect;
    while (HasEnabledGroup(root->GetParentRectTransform())) root = root->GetParentRectTransform();
    if (root == &rect && EnabledOf<ILayoutController>(rect).empty()) return;
    for (const Handle<RectTransform>& marked : Marked())
        if (marked.Get() == root) return;
    Marked().emplace_back(root);
}

void LayoutRebuilder::Rebuild(RectTransform& root)
{
    const bool wasRebuilding = s_rebuilding;
    s_rebuilding = true;
    CalculateInputs(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    CalculateInputs(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
    s_rebuilding = wasRebuilding;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

void LayoutRebuilder::RebuildMarked()
{
    if (s_rebuilding) return;
    // A controller may mark more while it runs; those go in the next round,
    // and a layout that keeps marking itself waits for the next frame.
    constexpr int MaxRounds = 4;
    for (int round = 0; round < MaxRounds && !Marked().empty(); ++round) {
        std::vector<Handle<RectTransform>> roots;
        roots.swap(Marked());
        std::vector<RectTransform*> alive;
        for (const Handle<RectTransform>& handle : roots)
            if (RectTransform* rect = handle.Get(); rect && rect->GetGameObject().IsActiveInHierarchy()) alive.push_back(rect);
        std::stable_sort(alive.begin(), alive.end(),
                         [](const RectTransform* a, const RectTransform* b) { return Depth(*a) < Depth(*b); });
        for (RectTransform* rect : alive) Rebuild(*rect);
    }
}
