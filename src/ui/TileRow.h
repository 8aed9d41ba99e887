#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <vector>

// One recycled row of a grid of tiles (my works, the photos): the tiles the
// template made, filled left to right. Setting Index to a row number shows
// the row; -1 hides it. Row is the derived row class, TileType its tile and
// Item what a tile shows; a tile has OnClick (item, tile), Init (item), IsInited,
// Shows (item), LoadIcon and Loaded.
template <typename Row, typename TileType, typename Item>
class TileRow : public Component {
public:
    // Raised when one of its tiles is tapped, with the item, the tile and the row.
    Event<const Item&, TileType*, Row*> OnImageClick;

    int Index() const { return m_index; }
    void SetIndex(int index)
    {
        m_index = index;
        GetGameObject().SetActive(index >= 0);
    }

    // Fills the next free tile with the item and shows it.
    void AddPreview(const Item& item)
    {
        SubscribeOnce();
        TileType* tile = Tile(m_emptyIndex);
        if (!tile) return;   // a row holds as many items as its template has tiles
        tile->Init(item);
        tile->GetGameObject().SetActive(true);
        ++m_emptyIndex;
    }
    // Shows the item in the slot, initialising the tile only when it shows another.
    void CheckPreview(std::size_t slot, const Item& item)
    {
        SubscribeOnce();
        TileType* tile = Tile(slot);
        if (!tile) return;
        if (!tile->IsInited() || !tile->Shows(item)) tile->Init(item);
        tile->GetGameObject().SetActive(true);
    }
    // Hides the slot; a row with every slot hidden shows nothing.
    void ClearPreview(std::size_t slot)
    {
        if (TileType* tile = Tile(slot)) tile->GetGameObject().SetActive(false);
        for (const Handle<TileType>& preview : m_previews)
            if (const TileType* tile = preview.Get(); tile && tile->GetGameObject().IsActiveSelf()) return;
        SetIndex(-1);
    }
    void Clear()
    {
        for (const Handle<TileType>& preview : m_previews)
            if (TileType* tile = preview.Get()) tile->GetGameObject().SetActive(false);
        m_emptyIndex = 0;
        SetIndex(-1);
    }
    // Asks the tiles for their pictures, one tile a frame.
    void LoadIcons()
    {
        if (!GetGameObject().IsActiveInHierarchy()) return;   // a hidden row loads when it is shown again
        StartRoutine(LoadIconsCoroutine());
    }
    // Every tile of the row, shown or not, has its picture.
    bool Loaded() const
    {
        for (const Handle<TileType>& preview : m_previews) {
            const TileType* tile = preview.Get();
            if (!tile || !tile->Loaded()) return false;
        }
        return true;
    }
    TileType* Tile(std::size_t slot) const { return slot < m_previews.size() ? m_previews[slot].Get() : nullptr; }
    // The row's tiles, as the template made them.
    void SetPreviews(const std::vector<TileType*>& previews) { m_previews.assign(previews.begin(), previews.end()); }

protected:
    const std::vector<Handle<TileType>>& Previews() const { return m_previews; }

private:
    void SubscribeOnce()
    {
        if (m_subscribed) return;
        m_subscribed = true;
        Handle<Row> self = static_cast<Row*>(this);
        for (const Handle<TileType>& preview : m_previews)
            if (TileType* tile = preview.Get())
                tile->OnClick.Subscribe([self](const Item& item, TileType* clicked) {
                    if (Row* row = self.Get()) row->OnImageClick.Invoke(item, clicked, row);
                });
    }
    Routine LoadIconsCoroutine()
    {
        for (std::size_t slot = 0; slot < m_previews.size(); ++slot) {
            if (TileType* tile = Tile(slot); tile && tile->IsInited()) tile->LoadIcon();
            co_await WaitFrame();
        }
    }

    std::vector<Handle<TileType>> m_previews;
    int m_index = -1;
    std::size_t m_emptyIndex = 0;
    bool m_subscribed = false;
};
