/*
 * Shows a rectangular block of a picture's cells as numbers, one object per cell, all placed under
 * one content object so that hiding and showing the block switches that single object. The
 * template and the content must be set before Init: without them it logs, marks the block as
 * inited all the same and creates nothing.
 */
#include "src/game2d/NumbersBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/game2d/TextMesh.h"

#include <algorithm>
#include <string>

void NumbersBlock::Init(int width, int height, float deltaX, float deltaY, const std::vector<Color>& values, int fullWidth,
                        int startX, int startY, const std::vector<Color>& colors)
{
    m_inited = true;
    Transform* content = m_content.Get();
    const GameObject* prefab = m_numberPrefab.Get();
    if (!content || !prefab) {
        Log::Warning("numbers: the block has no text template or content; it shows no numbers");
        return;
    }
    const TextMesh* model = prefab->GetComponent<TextMesh>();
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // Cells run row by row, and the 64-bit product cannot overflow on a large picture.
            // With fullWidth 10, startX 8 and startY 2, the cell i 1, j 0 is 9 + 10 * 2 = 29.
            const long long index = static_cast<long long>(startX + i) + static_cast<long long>(fullWidth) * (startY + j);
            if (index < 0 || index >= static_cast<long long>(values.size())) continue;   // outside the picture
            const Color value = values[static_cast<std::size_t>(index)];
            const auto found = std::find(colors.begin(), colors.end(), value);
            // Counts from the first match, so of two equal colours the earlier position is shown.
            const long long position = found == colors.end() ? -1 : found - colors.begin();

            GameObject* number = GameObject::Create(prefab->GetName());
            Transform& transform = number->GetTransform();
            transform.SetParent(content, false);
            transform.SetLocalScale({1.0f, 1.0f, 1.0f});
            transform.SetLocalPosition({deltaX * (static_cast<float>(i) + 0.55f), deltaY * (static_cast<float>(j) + 0.5f), 0.0f});
            auto* text = number->AddComponent<TextMesh>();
            if (model) {
                text->color = model->color;
                text->fontSize = model->fontSize;
                text->alignment = model->alignment;
                text->anchor = model->anchor;
            }
            text->text = std::to_string(position);
            // An eighth of the longer cell side: cells of 0.2 by 0.1 give 0.025.
            text->characterSize = std::max(deltaX, deltaY) * 0.125f;
        }
    }
}

void NumbersBlock::OnBecameInvisible()
{
    if (Transform* content = m_content.Get()) content->GetGameObject().SetActive(false);
}

void NumbersBlock::OnBecameVisible()
{
    if (GetGameObject().IsActiveInHierarchy()) StartRoutine(ShowContentCoroutine());
}

Routine NumbersBlock::ShowContentCoroutine()
{
    co_await WaitFrame();
    // Looked up after the wait, since the content may have gone during that frame.
    if (Transform* content = m_content.Get()) content->GetGameObject().SetActive(true);
}

void NumbersBlock::SetNumberPrefab(GameObject* prefab) { m_numberPrefab = prefab; }

void NumbersBlock::SetContent(Transform* content) { m_content = content; }
