/*
 * Fills a column of tiles from the saved works and loads icons only near the current one. Init
 * rereads the ids and reuses the tiles it has; SetCurrent then moves the loaded range through
 * UpdateIcons. The id list and the tile list run in parallel: tile i shows id i, and tiles past
 * the last id are hidden. A tap sets m_lock, which stops further taps and SetCurrent until an
 * answer from the sheet, or a new Init, clears it.
 */
#include "src/ui/VerticalMyWorksWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "src/core/MainMenuPage.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/DialogToolWrapper.h"
#include "src/ui/MyWorkPreview.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/WindowManager.h"

#include <cstdlib>
#include <unordered_set>

void VerticalMyWorksWindow::Init()
{
    m_saveIds.clear();
    if (SavedWorksList* saves = AppRoot::SavedWorks()) {
        std::unordered_set<std::string> seen;
        for (const std::string& id : saves->GetSaves())
            if (seen.insert(id).second) m_saveIds.push_back(id);
    }
    RectTransform* content = m_content.Get();
    // Tiles are added but not removed: with 3 tiles and 5 works two more are made, and with 2
    // works the third is hidden below.
    while (content && m_previews.size() < m_saveIds.size()) {
        GameObject* made = Templates::Instantiate(m_previewTemplate, content);
        MyWorkPreview* tile = made ? made->GetComponent<MyWorkPreview>() : nullptr;
        if (!tile) {
            Log::Error("ui: the work tile template \"" + m_previewTemplate + "\" has no tile; the list stays short");
            // Removes the useless object from the layout; leaving the loop matters too, since a
            // retry would fail the same way without end.
            if (made) Object::DestroyImmediate(made);
            break;
        }
        Handle<VerticalMyWorksWindow> self = this;
        // Subscribed once, when the tile is made, so running Init again doesn't make one tap count
        // twice. The tile passes the id itself, so a reused tile needs no new handler.
        tile->OnClick.Subscribe([self](const std::string& saveId, MyWorkPreview*) {
            if (VerticalMyWorksWindow* window = self.Get()) window->OnTileClick(saveId);
        });
        m_previews.emplace_back(tile);
    }
    for (std::size_t i = 0; i < m_previews.size(); ++i) {
        MyWorkPreview* tile = m_previews[i].Get();
        // A destroyed tile keeps its slot, so the indices after it still match their ids.
        if (!tile) continue;
        const bool shown = i < m_saveIds.size();
        tile->GetGameObject().SetActive(shown);
        if (shown) tile->Init(m_saveIds[i]);
    }
    if (GameObject* empty = m_noWorksBlock.Get()) empty->SetActive(m_saveIds.empty());
    m_current = 0;
    m_lock = false;
    UpdateIcons();
}

void VerticalMyWorksWindow::SetCurrent(int index)
{
    if (m_lock || index == m_current) return;
    m_current = index;
    UpdateIcons();
}

void VerticalMyWorksWindow::UpdateIcons()
{
    for (std::size_t i = 0; i < m_previews.size() && i < m_saveIds.size(); ++i) {
        MyWorkPreview* tile = m_previews[i].Get();
        if (!tile) continue;
        // Distances 3 and 4 change nothing, so small moves back and forth don't reload icons. With
        // the current work at 10, tiles 8 to 12 load, those up to 5 or from 15 unload, and 6, 7,
        // 13 and 14 stay as they are.
        const int distance = std::abs(static_cast<int>(i) - m_current);
        if (distance <= LoadedAround) tile->LoadIcon();
        else if (distance >= UnloadedAt) tile->UnloadIcon();
    }
}

void VerticalMyWorksWindow::OnTileClick(const std::string& saveId)
{
    if (m_lock) return;
    m_lock = true;
    Handle<VerticalMyWorksWindow> self = this;
    ActionSheetWrapper::ShowSavedWorkActionSheet([self, saveId](ActionSheetResult result) {
        // The answer comes through a callback, so the window and the saves are looked up again
        // here and not kept from the tap.
        VerticalMyWorksWindow* window = self.Get();
        if (!window) return;
        SavedWorksList* saves = AppRoot::SavedWorks();
        std::shared_ptr<ISavedWorkData> work = saves ? saves->LoadById(saveId) : nullptr;
        switch (result) {
        case ActionSheetResult::New:
            window->m_lock = false;
            if (work && work->GetImageInfo() && AppRoot::Instance())
                AppRoot::Instance()->StartWorkbook(*work->GetImageInfo(), ImageOpenType::Reopened, MainMenuPage::MyWorks, {});
            return;
        case ActionSheetResult::Continue:
            // The list stays locked and keeps only this work's icon.
            for (const Handle<MyWorkPreview>& preview : window->m_previews)
                if (MyWorkPreview* tile = preview.Get(); tile && tile->SaveId() != saveId) tile->UnloadIcon();
            return;
        case ActionSheetResult::Delete:
            window->m_lock = false;
            // The list is already unlocked while the question is open. A confirmed delete runs
            // Init, which drops the id, hides the surplus tile and returns to the first work.
            DialogToolWrapper::ShowDeleteDialog([self, saveId](bool confirmed) {
                VerticalMyWorksWindow* list = self.Get();
                if (!list || !confirmed) return;
                if (SavedWorksList* store = AppRoot::SavedWorks()) store->Delete(saveId);
                list->Init();
            });
            return;
        case ActionSheetResult::Share:
            window->m_lock = false;
            if (WindowManager* windows = WindowManager::Instance())
                if (ShareWindow* share = windows->OpenShareWindow()) share->InitFromLibrary(saveId);
            return;
        case ActionSheetResult::Cancel:
            window->m_lock = false;
            return;
        }
    });
}
