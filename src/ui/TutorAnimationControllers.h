#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

#include <memory>
#include <utility>
#include <vector>

class Image;
class Material;
class Texture2D;

// The tutorial's demonstrations: a small picture whose cells fill one by one
// on animation events. On waking it keeps the picture it was given as the
// untouched one and shows a copy; event -1 puts a fresh copy back (the copy it
// replaces is let go), every listed index paints its cell in the
// demonstration's colour, and any other index only uploads the picture.
class TutorPictureAnimation : public Component {
public:
    Handle<Image> m_resImage;
    std::shared_ptr<Texture2D> m_startTex;

    void AnimationEventHandler(int index);
    // The picture shown now (a copy of m_startTex with the cells painted so far).
    const std::shared_ptr<Texture2D>& CurrentTexture() const { return m_texture; }

protected:
    void Awake() override;
    virtual Color PaintColor() const = 0;
    virtual const std::vector<std::pair<int, int>>& Pixels() const = 0;
    // Whatever else shows the same picture.
    virtual void ShowElsewhere(const std::shared_ptr<Texture2D>& /*texture*/) {}

private:
    void ResetPicture();

    std::shared_ptr<Texture2D> m_texture;
};

// Cells tapped one after another.
class TutorResImageAnimationController : public TutorPictureAnimation {
protected:
    Color PaintColor() const override;
    const std::vector<std::pair<int, int>>& Pixels() const override;
};

// A brush stroke, which the loupe image shows as well.
class TutorBrushResImageAnimationController : public TutorPictureAnimation {
public:
    Handle<Image> m_loupeResImage;

protected:
    Color PaintColor() const override;
    const std::vector<std::pair<int, int>>& Pixels() const override;
    void ShowElsewhere(const std::shared_ptr<Texture2D>& texture) override;
};

// The grey layer of a zoom: every frame its material's "_Alpha" takes m_alpha,
// which an animation drives.
class TutorGrayImageAnimationController : public Component {
public:
    std::shared_ptr<Material> m_material;
    float m_alpha = 1.0f;

protected:
    void Update() override;
};
