/*
 * Listeners called by the event already read the new colour.
 */
#include "src/game2d/CurrentColorModel.h"

#include "src/core/SystemExtends.h"

void CurrentColorModel::UpdateColor(Color color)
{
    m_color = color;
    SystemExtends::SafeInvoke(OnStateChanged, *this, true);
}
