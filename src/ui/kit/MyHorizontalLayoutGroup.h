#pragma once
#include "engine/core/Component.h"

// A row that spreads its active children evenly across its width: with n of
// them, child i (from 1) stands at width / (n + 1) * i. It lays out again
// whenever its width changes.
class MyHorizontalLayoutGroup : public Component {
public:
    float m_fullLength = 0.0f;

    void Reinit();

protected:
    void Start() override { Reinit(); }
    void Update() override;

private:
    float OwnWidth() const;
};
