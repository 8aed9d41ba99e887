/*
 * Lists picture files as tappable rows and answers the device gallery's pick with the chosen path,
 * or with nothing on cancel. Show stores the paths and reuses the rows it has, making new ones
 * only when a list is longer than any before. A row knows only its index, which is looked up in
 * the current paths when tapped, so the same rows serve every list.
 */
#include "src/photo/windows/GalleryListPanel.h"

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/Gallery.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/services/AudioManager.h"
#include "src/ui/TouchArea.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"

#include <optional>
#include <utility>

namespace {
constexpr float RowInset = 40.0f;

std::string FileNameOf(const std::string& path)
{
    // "a/b.png" gives "b.png", and a path without a slash is returned whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Click()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}
}  // namespace

void GalleryListPanel::SetContent(RectTransform* content) { m_content = content; }

void GalleryListPanel::SetEmptyNote(GameObject* note) { m_emptyNote = note; }

bool GalleryListPanel::IsShown() const { return GetGameObject().IsActiveSelf(); }

RectTransform* GalleryListPanel::Row(std::size_t index) const
{
    // Rows left over from a longer list still exist but are hidden, so they count as absent here.
    return index < m_rows.size() && index < m_paths.size() ? m_rows[index].Get() : nullptr;
}

RectTransform* GalleryListPanel::MakeRow(std::size_t index)
{
    RectTransform* content = m_content.Get();
    if (!content) return nullptr;
    RectTransform* row = UiBuild::Between("Row", *content, {0.0f, 1.0f}, {1.0f, 1.0f});
    row->SetPivot({0.5f, 1.0f});
    row->SetSizeDelta({0.0f, RowHeight});
    // Rows hang from the content's top, so index 2 sits two row heights down.
    row->SetAnchoredPosition({0.0f, -RowHeight * static_cast<float>(index)});
    TouchArea* hit = row->GetGameObject().AddComponent<TouchArea>();
    Button* button = row->GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(hit);
    Handle<GalleryListPanel> self = this;
    button->onClick.Subscribe([self, index] {
        if (GalleryListPanel* panel = self.Get()) panel->RowClick(index);
    });
    RectTransform* label = UiBuild::Stretched("Name", *row, {.left = RowInset, .right = RowInset});
    UiBuild::AddLabel(*label, "", {.fontSize = Theme::BodySize, .color = Theme::Ink, .alignment = TextAnchor::MiddleLeft});
    RectTransform* line = UiBuild::Between("Hairline", *row, {0.0f, 0.0f}, {1.0f, 0.0f});
    line->SetPivot({0.5f, 0.0f});
    line->SetOffsetMin({RowInset, 0.0f});
    line->SetOffsetMax({-RowInset, 2.0f});
    UiBuild::AddImage(*line, nullptr, Theme::Hairline);
    return row;
}

void GalleryListPanel::Show(std::vector<std::string> paths)
{
    m_paths = std::move(paths);
    while (m_rows.size() < m_paths.size()) {
        RectTransform* row = MakeRow(m_rows.size());
        // Without a content no row can be made, and the loop would never end.
        if (!row) break;
        m_rows.emplace_back(row);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        RectTransform* row = m_rows[i].Get();
        if (!row) continue;
        // After five paths, a list of three leaves rows 3 and 4 switched off for later use.
        const bool used = i < m_paths.size();
        row->GetGameObject().SetActive(used);
        if (!used) continue;
        if (Text* text = row->GetGameObject().GetComponentInChildren<Text>(true)) text->SetText(FileNameOf(m_paths[i]));
    }
    if (RectTransform* content = m_content.Get())
        content->SetSizeDelta({content->GetSizeDelta().x, RowHeight * static_cast<float>(m_paths.size())});
    if (GameObject* note = m_emptyNote.Get()) note->SetActive(m_paths.empty());
    GetGameObject().SetActive(true);
}

void GalleryListPanel::Hide() { GetGameObject().SetActive(false); }

void GalleryListPanel::RowClick(std::size_t index)
{
    if (index >= m_paths.size()) return;
    Click();
    // Copied, because the answer may lead to a new Show that replaces m_paths. Hiding first also
    // keeps such a new list from being closed again.
    const std::string path = m_paths[index];
    Hide();
    Device::Gallery().AnswerPick(path);
}

void GalleryListPanel::CancelButtonClick()
{
    Click();
    Hide();
    // A cancel is answered too, so that whoever asked for the pick is not left waiting.
    Device::Gallery().AnswerPick(std::nullopt);
}
