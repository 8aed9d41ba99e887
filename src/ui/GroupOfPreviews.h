#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/data/ImageInfo.h"

class ImagePreview;

// One recycled row of the library grid: two picture tiles. Setting Index to
// a row number shows the row; -1 hides it.
class GroupOfPreviews : public Component {
public:
    // Raised when one of its tiles is tapped, with the picture, the tile and the row.
    Event<const ImageInfo&, ImagePreview*, GroupOfPreviews*> OnImageClick;

    int Index() const { return m_index; }
    void SetIndex(int index);

    // Fills the next free tile with the picture and shows it.
    void AddPreview(const ImageInfo& imageInfo);
    // Hides every tile; the next AddPreview fills the first again.
    void Clear();
    // Asks the tiles for their icons, one tile a frame.
    void LoadIcons();
    void UnloadIcons();
    // Every tile of the row, shown or not, has its icon.
    bool Loaded() const;
    ImagePreview* Tile(std::size_t slot) const;
    // The row's tiles, as the template made them.
    void SetPreviews(const std::vector<ImagePreview*>& previews);

private:
    Routine LoadIconsCoroutine();

    std::vector<Handle<ImagePreview>> m_previews;
    int m_index = -1;
    std::size_t m_emptyIndex = 0;
    bool m_subscribed = false;
};
