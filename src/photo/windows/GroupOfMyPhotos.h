#pragma once
#include "src/data/PhotoInfo.h"
#include "src/photo/windows/PhotoPreview.h"
#include "src/ui/TileRow.h"

// One recycled row of the photos grid: two photo tiles.
class GroupOfMyPhotos : public TileRow<GroupOfMyPhotos, PhotoPreview, PhotoInfo> {
public:
    // Hides the picture of every shown tile. Nothing calls it.
    void UnloadIcons()
    {
        for (const Handle<PhotoPreview>& preview : Previews())
            if (PhotoPreview* tile = preview.Get(); tile && tile->GetGameObject().IsActiveSelf()) tile->UnloadIcon();
    }
    // Nothing calls it.
    void Reinit()
    {
        for (const Handle<PhotoPreview>& preview : Previews())
            if (PhotoPreview* tile = preview.Get(); tile && tile->IsInited()) tile->Reinit();
    }
};
