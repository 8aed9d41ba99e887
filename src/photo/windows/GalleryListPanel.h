#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class RectTransform;

// The picture list the photo page window shows while a gallery pick waits on
// a platform without a picker screen of its own: one row per picture file of
// the pictures folder, by file name. A row answers the pick with its file,
// Cancel answers it as cancelled; a picture dropped on the window answers it
// as well, and the window then hides the list. An empty folder is said so.
class GalleryListPanel : public Component {
public:
    static constexpr float RowHeight = 130.0f;

    // What the template hands the panel: the scroll view's content the rows go in.
    void SetContent(RectTransform* content);
    // And what says that the folder holds no picture, shown only then.
    void SetEmptyNote(GameObject* note);

    void Show(std::vector<std::string> paths);
    void Hide();
    bool IsShown() const;
    void CancelButtonClick();
    void RowClick(std::size_t index);

    const std::vector<std::string>& Paths() const { return m_paths; }
    // The row of a shown picture, for taps.
    RectTransform* Row(std::size_t index) const;

private:
    RectTransform* MakeRow(std::size_t index);

    Handle<RectTransform> m_content;
    Handle<GameObject> m_emptyNote;
    std::vector<Handle<RectTransform>> m_rows;
    std::vector<std::string> m_paths;
};
