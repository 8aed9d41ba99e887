/*
 * Holds which of the two tools is armed and tells listeners when that is set; it keeps no stock of
 * tools.
 */
#include "src/game2d/SpecBoostersModel.h"

#include "src/core/SystemExtends.h"

void SpecBoostersModel::SetLassoMode(bool on)
{
    m_lassoMode = on;
    SystemExtends::SafeInvoke(OnLassoModeChanged, *this);
}

void SpecBoostersModel::SetBombMode(bool on)
{
    m_bombMode = on;
    SystemExtends::SafeInvoke(OnBombModeChanged, *this);
}

void SpecBoostersModel::ChangeLassoMode(bool forceEnable)
{
    SetLassoMode(forceEnable || !m_lassoMode);
    // Runs after the lasso event, so listeners of that event can still read both modes as on.
    if (m_lassoMode) SetBombMode(false);
}

void SpecBoostersModel::ChangeBombMode(bool forceEnable)
{
    SetBombMode(forceEnable || !m_bombMode);
    if (m_bombMode) SetLassoMode(false);
}

void SpecBoostersModel::SpendLasso() { SystemExtends::SafeInvoke(OnStateChanged, *this); }

void SpecBoostersModel::SpendBomb() { SystemExtends::SafeInvoke(OnStateChanged, *this); }
