/*
 * Runs one row of picture tiles that is emptied and refilled as the grid reuses it. Clear hides
 * the tiles and rewinds m_emptyIndex, AddPreview fills them again in order, and LoadIcons then
 * requests their icons. Taps on the tiles are passed on through the row's OnImageClick.
 */
#include "src/ui/GroupOfPreviews.h"

#include "engine/core/GameObject.h"
#include "src/ui/ImagePreview.h"

void GroupOfPreviews::SetIndex(int index)
{
    m_index = index;
    GetGameObject().SetActive(index >= 0);
}

void GroupOfPreviews::SetPreviews(const std::vector<ImagePreview*>& previews)
{
    m_previews.assign(previews.begin(), previews.end());
}

ImagePreview* GroupOfPreviews::Tile(std::size_t slot) const
{
    return slot < m_previews.size() ? m_previews[slot].Get() : nullptr;
}

void GroupOfPreviews::AddPreview(const ImageInfo& imageInfo)
{
    // Tiles are connected once, on the first call, so SetPreviews has to come before it; a second
    // subscription would report each tap twice.
    if (!m_subscribed) {
        m_subscribed = true;
        Handle<GroupOfPreviews> self = this;
        for (const Handle<ImagePreview>& preview : m_previews)
            if (ImagePreview* tile = preview.Get())
                tile->OnClick.Subscribe([self](const ImageInfo& info, ImagePreview* clicked) {
                    if (GroupOfPreviews* row = self.Get()) row->OnImageClick.Invoke(info, clicked, row);
                });
    }
    ImagePreview* tile = Tile(m_emptyIndex);
    if (!tile) return;   // a row holds as many pictures as its template has tiles
    // A tile that already has this picture is only shown again, which works because Clear hides
    // tiles without resetting them.
    if (!tile->CheckTheSame(imageInfo)) tile->Init(imageInfo);
    tile->GetGameObject().SetActive(true);
    ++m_emptyIndex;
}

// Leaves the row's index and visibility alone; SetIndex(-1) is what hides the row.
void GroupOfPreviews::Clear()
{
    for (const Handle<ImagePreview>& preview : m_previews)
        if (ImagePreview* tile = preview.Get()) tile->GetGameObject().SetActive(false);
    m_emptyIndex = 0;
}

void GroupOfPreviews::LoadIcons()
{
    if (!GetGameObject().IsActiveInHierarchy()) return;   // a hidden row loads when it is shown again
    StartRoutine(LoadIconsCoroutine());
}

Routine GroupOfPreviews::LoadIconsCoroutine()
{
    // Slots are looked up anew after each wait, so a tile that has gone in the meantime is passed
    // over.
    for (std::size_t slot = 0; slot < m_previews.size(); ++slot) {
        if (ImagePreview* tile = Tile(slot); tile && tile->Inited()) tile->LoadIcon();
        co_await WaitFrame();
    }
}

void GroupOfPreviews::UnloadIcons()
{
    for (const Handle<ImagePreview>& preview : m_previews)
        if (ImagePreview* tile = preview.Get()) tile->UnloadIcon();
}

bool GroupOfPreviews::Loaded() const
{
    for (const Handle<ImagePreview>& preview : m_previews) {
        const ImagePreview* tile = preview.Get();
        if (!tile || !tile->Loaded()) return false;
    }
    return true;
}
