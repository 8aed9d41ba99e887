/*
 * Clears the mesh whatever the rectangle, leaving nothing to draw.
 */
#include "src/ui/TouchArea.h"

void TouchArea::OnPopulateMesh(UiMesh& mesh, Rect /*rect*/) const { mesh.Clear(); }
