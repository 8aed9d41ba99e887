#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class GameObject;
class MyWorkPreview;
class RectTransform;

// An older one-column list of the saved works that the game no longer
// creates: one tile per work under a vertical layout group (made on demand,
// surplus tiles hidden), the icons of the current work and two on each side
// loaded, those five away unloaded, and the saved-work sheet on a tap.
class VerticalMyWorksWindow : public Component {
public:
    static constexpr int LoadedAround = 2;
    static constexpr int UnloadedAt = 5;

    // Set by whoever builds it.
    Handle<RectTransform> m_content;        // holds the vertical layout group
    std::string m_previewTemplate;          // a template whose root is a MyWorkPreview
    Handle<GameObject> m_noWorksBlock;

    void Init();
    // The work at the list's start moved to this one.
    void SetCurrent(int index);

    const std::vector<std::string>& SaveIds() const { return m_saveIds; }
    const std::vector<Handle<MyWorkPreview>>& Previews() const { return m_previews; }
    bool IsLocked() const { return m_lock; }

private:
    void OnTileClick(const std::string& saveId);
    void UpdateIcons();

    std::vector<std::string> m_saveIds;
    std::vector<Handle<MyWorkPreview>> m_previews;
    int m_current = 0;
    bool m_lock = false;
};
