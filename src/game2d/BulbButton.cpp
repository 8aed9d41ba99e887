/*
 * Shows the stored bulb setting as a sprite and as the visibility of a grid object. Start and each
 * click go through UpdateState, which reads the setting afresh, so the button keeps no copy of it.
 */
#include "src/game2d/BulbButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "src/core/AppData.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NumberColoring.h"

void BulbButton::SetHighlightedGrid(GameObject* grid) { m_highlightedGrid = grid; }
void BulbButton::SetImage(Image* image) { m_image = image; }

void BulbButton::SetSprites(std::shared_ptr<Sprite> enabled, std::shared_ptr<Sprite> disabled)
{
    m_enableSprite = std::move(enabled);
    m_disableSprite = std::move(disabled);
}

void BulbButton::Start()
{
    // A grid that was wired in wins. If any link of this chain is missing the handle stays empty,
    // and UpdateState then changes the sprite alone.
    if (!m_highlightedGrid.IsAlive())
        if (NewWorkbookManager* session = NewWorkbookManager::Instance())
            if (NumberColoring* engine = session->GetNumberColoring())
                if (MeshRenderer* grid = engine->GetHighlightedGridRenderer()) m_highlightedGrid = &grid->GetGameObject();
    UpdateState();
}

void BulbButton::UpdateState()
{
    const bool on = AppData::GetBulbMode();
    if (Image* image = m_image.Get()) image->SetSprite(on ? m_enableSprite : m_disableSprite);
    if (GameObject* grid = m_highlightedGrid.Get()) grid->SetActive(on);
}

void BulbButton::Click()
{
    // Stored first, because UpdateState reads the value back.
    AppData::SetBulbMode(!AppData::GetBulbMode());
    UpdateState();
}
