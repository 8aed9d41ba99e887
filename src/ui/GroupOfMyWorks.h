#pragma once
#include <string>

#include "src/ui/MyWorkPreview.h"
#include "src/ui/TileRow.h"

// One recycled row of the my-works grid: two work tiles, by save id.
class GroupOfMyWorks : public TileRow<GroupOfMyWorks, MyWorkPreview, std::string> {
public:
    // Nothing calls these two.
    void UnloadIcons() {}
    void Reinit() {}
};
