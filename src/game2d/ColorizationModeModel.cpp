/*
 * Stores the brush type and passes the model itself to listeners, which can then read the new
 * value from it.
 */
#include "src/game2d/ColorizationModeModel.h"

#include "src/core/SystemExtends.h"

void ColorizationModeModel::SetCurrentSpaceType(BrushType type)
{
    m_spaceType = type;
    SystemExtends::SafeInvoke(OnSpaceTypeChanged, *this);
}

void ColorizationModeModel::ChangeBrushType()
{
    SetCurrentSpaceType(m_spaceType == BrushType::Plural ? BrushType::Singular : BrushType::Plural);
}
