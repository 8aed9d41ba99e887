#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"

class Image;
class Transform;

// A spinning ring of images whose colours travel round: the ring turns once
// a second, and every m_deltaTime seconds each image takes the colour of the
// one before it. Image i starts with colour i, so the lists must be equally
// long; a bar whose lists differ logs once and only turns.
class LoadingBar : public Component {
public:
    std::vector<Handle<Image>> m_images;
    std::vector<Color> m_colors;
    float m_deltaTime = 1.0f;   // seconds between colour steps

    // Activates the bar and starts its colours travelling.
    void StartBar();

    // A ring of dots of dotColor centred in parent, sideUnits across, whose
    // shades travel round clockwise from the top.
    static LoadingBar* AddSpinner(Transform& parent, float sideUnits, Color dotColor);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    Routine ColorCoroutine();
    bool ListsMatch() const { return m_images.size() == m_colors.size(); }
    void Paint(std::size_t step);

    bool m_started = false;
    bool m_reportedMismatch = false;
};
