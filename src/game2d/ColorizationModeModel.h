#pragma once
#include "engine/core/Event.h"

// Whether a touch paints the one cell under it or, in brush mode, every cell
// a held drag passes.
class ColorizationModeModel {
public:
    enum class BrushType { Singular = 0, Plural = 1 };

    Event<ColorizationModeModel&> OnSpaceTypeChanged;

    BrushType GetCurrentSpaceType() const { return m_spaceType; }
    // Raises OnSpaceTypeChanged after storing, also when the type did not change.
    void SetCurrentSpaceType(BrushType type);
    // Singular becomes Plural and the other way round, through the setter.
    void ChangeBrushType();

private:
    BrushType m_spaceType = BrushType::Singular;
};
