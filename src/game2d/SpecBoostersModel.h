#pragma once
#include "engine/core/Event.h"

// The lasso and bomb modes. At most one of them is on after any Change call;
// an armed tool stays armed after each use until it is switched off.
class SpecBoostersModel {
public:
    // Raised by SpendLasso and SpendBomb.
    Event<SpecBoostersModel&> OnStateChanged;
    Event<SpecBoostersModel&> OnLassoModeChanged;
    Event<SpecBoostersModel&> OnBombModeChanged;

    bool GetLassoMode() const { return m_lassoMode; }
    bool GetBombMode() const { return m_bombMode; }
    // Each raises its event after storing, also when the value did not change.
    void SetLassoMode(bool on);
    void SetBombMode(bool on);

    // With false a toggle; arming one tool disarms the other (raising its event too).
    void ChangeLassoMode(bool forceEnable);
    void ChangeBombMode(bool forceEnable);

    void SpendLasso();
    void SpendBomb();

private:
    bool m_lassoMode = false;
    bool m_bombMode = false;
};
