/*
 * Runs one row of work tiles that is refilled as the grid reuses it. AddPreview fills the tiles in
 * order using m_emptyIndex, while CheckPreview and ClearPreview address a slot directly and leave
 * that counter alone. Taps on the tiles are passed on through the row's own OnImageClick.
 */
#include "src/ui/GroupOfMyWorks.h"

#include "engine/core/GameObject.h"
#include "src/ui/MyWorkPreview.h"

void GroupOfMyWorks::SetIndex(int index)
{
    m_index = index;
    GetGameObject().SetActive(index >= 0);
}

void GroupOfMyWorks::SetPreviews(const std::vector<MyWorkPreview*>& previews)
{
    m_previews.assign(previews.begin(), previews.end());
}

MyWorkPreview* GroupOfMyWorks::Tile(std::size_t slot) const
{
    return slot < m_previews.size() ? m_previews[slot].Get() : nullptr;
}

// Connects the tiles present at the first fill and never again, so SetPreviews has to come before
// it. The handle lets a tap do nothing once the row is gone.
void GroupOfMyWorks::SubscribeOnce()
{
    if (m_subscribed) return;
    m_subscribed = true;
    Handle<GroupOfMyWorks> self = this;
    for (const Handle<MyWorkPreview>& preview : m_previews)
        if (MyWorkPreview* tile = preview.Get())
            tile->OnClick.Subscribe([self](const std::string& saveId, MyWorkPreview* clicked) {
                if (GroupOfMyWorks* row = self.Get()) row->OnImageClick.Invoke(saveId, clicked, row);
            });
}

void GroupOfMyWorks::AddPreview(const std::string& saveId)
{
    SubscribeOnce();
    MyWorkPreview* tile = Tile(m_emptyIndex);
    if (!tile) return;   // a row holds as many works as its template has tiles
    tile->Init(saveId);
    tile->GetGameObject().SetActive(true);
    ++m_emptyIndex;
}

void GroupOfMyWorks::CheckPreview(std::size_t slot, const std::string& saveId)
{
    SubscribeOnce();
    MyWorkPreview* tile = Tile(slot);
    if (!tile) return;
    // A tile already showing this save is not set up again, whereas AddPreview always does so.
    if (tile->SaveId() != saveId || !tile->IsInited()) tile->Init(saveId);
    tile->GetGameObject().SetActive(true);
}

void GroupOfMyWorks::ClearPreview(std::size_t slot)
{
    if (MyWorkPreview* tile = Tile(slot)) tile->GetGameObject().SetActive(false);
    // The row hides itself once no tile is active. Each tile's own flag is checked, so a hidden
    // parent does not make its tiles count as cleared.
    for (const Handle<MyWorkPreview>& preview : m_previews)
        if (const MyWorkPreview* tile = preview.Get(); tile && tile->GetGameObject().IsActiveSelf()) return;
    SetIndex(-1);
}

void GroupOfMyWorks::Clear()
{
    for (const Handle<MyWorkPreview>& preview : m_previews)
        if (MyWorkPreview* tile = preview.Get()) tile->GetGameObject().SetActive(false);
    m_emptyIndex = 0;
    SetIndex(-1);
}

void GroupOfMyWorks::LoadIcons()
{
    if (!GetGameObject().IsActiveInHierarchy()) return;
    StartRoutine(LoadIconsCoroutine());
}

Routine GroupOfMyWorks::LoadIconsCoroutine()
{
    // Spreads the requests over frames; an empty slot still takes its frame.
    for (std::size_t slot = 0; slot < m_previews.size(); ++slot) {
        if (MyWorkPreview* tile = Tile(slot); tile && tile->IsInited()) tile->LoadIcon();
        co_await WaitFrame();
    }
}

// A missing tile makes the row count as not loaded, while a row with no tiles at all counts as
// loaded.
bool GroupOfMyWorks::Loaded() const
{
    for (const Handle<MyWorkPreview>& preview : m_previews) {
        const MyWorkPreview* tile = preview.Get();
        if (!tile || !tile->Loaded()) return false;
    }
    return true;
}
