#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class MyWorkPreview;

// One recycled row of the my-works grid: two work tiles. Setting Index to a
// row number shows the row; -1 hides it.
class GroupOfMyWorks : public Component {
public:
    // Raised when one of its tiles is tapped, with the save id, the tile and the row.
    Event<const std::string&, MyWorkPreview*, GroupOfMyWorks*> OnImageClick;

    int Index() const { return m_index; }
    void SetIndex(int index);

    void AddPreview(const std::string& saveId);
    // Shows the work in the slot, initialising the tile only when it shows another.
    void CheckPreview(std::size_t slot, const std::string& saveId);
    // Hides the slot; a row with every slot hidden shows nothing.
    void ClearPreview(std::size_t slot);
    void Clear();
    void LoadIcons();
    void UnloadIcons() {}
    void Reinit() {}
    bool Loaded() const;
    MyWorkPreview* Tile(std::size_t slot) const;
    // The row's tiles, as the template made them.
    void SetPreviews(const std::vector<MyWorkPreview*>& previews);

private:
    Routine LoadIconsCoroutine();
    void SubscribeOnce();

    std::vector<Handle<MyWorkPreview>> m_previews;
    int m_index = -1;
    std::size_t m_emptyIndex = 0;
    bool m_subscribed = false;
};
