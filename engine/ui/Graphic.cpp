/*
 * Caches a graphic's quads and rebuilds them only when they are asked for, and passes layout
 * changes on to LayoutRebuilder while the object is active.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

void Graphic::Awake() { EnsureRectTransform(GetGameObject()); }

RectTransform& Graphic::GetRectTransform() const { return EnsureRectTransform(GetGameObject()); }

Canvas* Graphic::GetCanvas() const { return Canvas::FindFor(GetGameObject()); }

void Graphic::OnDisable()
{
    m_depth = -1;   // walks skip inactive objects, so nothing else would reset it
    SetLayoutDirty();
}

void Graphic::SetLayoutDirty()
{
    if (GetGameObject().IsActiveInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

// Setters only mark the mesh dirty; the rebuild waits for this call. The returned reference is the
// cache itself, so the next rebuild overwrites it.
const UiMesh& Graphic::GetMesh() const
{
    const Rect rect = GetRectTransform().GetRect();
    if (m_meshDirty || !(rect == m_meshRect) || IsMeshOutdated()) {
        m_mesh.Clear();
        OnPopulateMesh(m_mesh, rect);
        m_meshRect = rect;
        m_meshDirty = false;
    }
    return m_mesh;
}

void Graphic::OnPopulateMesh(UiMesh& mesh, Rect rect) const
{
    mesh.AddRect({rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMax()});
}
