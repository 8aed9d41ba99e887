#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameObject;
class RectTransform;
class Transform;

// The 3D tutorial's ready-made model: a little house of numbered cubes, away
// from anything a scene shows, seen by a camera of its own into a texture the
// tutorial page shows.
class Tutorial3DModel {
public:
    static constexpr const char* Layer = "Tutorial3D";
    static constexpr int TexturePixels = 512;

    // Fills the page's demonstration area with the model; the model lives,
    // draws and goes with that area.
    static void Build(RectTransform& demo, Transform& window);
};

// On the page's picture of the model: the model and its camera are on while
// the picture is on screen inside the window, and go with it. The camera draws
// into a multisampled texture, costly on a software renderer, so it stays off
// while the pages before the model's are shown.
class Tutorial3DModelView : public Component {
public:
    void SetModel(GameObject* rig) { m_rig = rig; }
    void SetWindow(RectTransform* window) { m_window = window; }
    GameObject* Model() const { return m_rig.Get(); }

protected:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool OnScreen() const;

    Handle<GameObject> m_rig;
    Handle<RectTransform> m_window;
};
