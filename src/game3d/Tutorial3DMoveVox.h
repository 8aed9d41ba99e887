#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"

#include <array>
#include <map>
#include <memory>

class Material;

// One cube of the 3D tutorial's ready-made model: painted a flat grey that
// depends on its number, from one material per number that every tutorial
// cube shares for the rest of the run.
class Tutorial3DMoveVoxCube : public Component {
public:
    // Entry n - 1 for number n.
    static const std::array<Color32, 6> colorsList;
    static constexpr float GreyLift = 0.2f;
    static constexpr const char* ShaderName = "Custom/StandardVertex";

    // The shared material of number n (1..6), made the first time it is asked for.
    static std::shared_ptr<Material> MaterialFor(int number);

protected:
    void Start() override;

private:
    static inline std::map<int, std::shared_ptr<Material>> s_materials;
};

// On the tutorial model's root: gives every cube under it its grey, and sets
// the model and the tutorial window back to their own scale.
class Tutorial3DMoveVox : public Component {
public:
    // The tutorial window's object, set by the window template.
    void SetTutorialWindow(Transform* window) { m_tutorialWindow = window; }

protected:
    void Start() override;

private:
    Handle<Transform> m_tutorialWindow;
};
