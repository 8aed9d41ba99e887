#include "src/game2d/NumberColoringHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/PackageImages.h"
#include "src/game2d/TextMesh.h"

namespace {
constexpr float LoupeBackScale = 20.0f;
// Local depths under the parent: the numbers at -0.5 lie between z 0 and the result layer at -1.
// Keep this order when changing either value.
constexpr float NumbersZ = -0.5f;
constexpr float ResultZ = -1.0f;

// The cell outline, tiled once per cell by the grid shaders.
std::shared_ptr<Texture2D> GridCellImage()
{
    // The image can come back null; it is then handed on to the materials as null, and the layers
    // are still built.
    std::shared_ptr<Texture2D> image = PackageImages::Load("grid_cell", "the picture shows no cell outlines");
    if (image) {
        // Coordinates past 1 must wrap for the outline to recur in each cell: 2.25 samples the
        // same spot as 0.25.
        image->SetWrapMode(TextureWrapMode::Repeat);
        image->SetFilterMode(FilterMode::Bilinear);
    }
    return image;
}

// The layers' materials, the same for the layers and their stand-ins.
std::shared_ptr<Material> GridMaterial()
{
    auto material = std::make_shared<Material>(Shader::Find("Custom/TilingShader"));
    material->SetMainTexture(GridCellImage());
    return material;
}

std::shared_ptr<Material> GrayMaterial() { return std::make_shared<Material>(Shader::Find("Custom/GrayShader")); }

std::shared_ptr<Material> HighlightMaterial()
{
    auto material = std::make_shared<Material>(Shader::Find("My/HighlightedGridShader2"));
    // The cell outline goes into "_ResTex"; the picture itself belongs in "_ImageTex", as
    // CreateLayerStandIns sets it.
    material->SetTexture("_ResTex", GridCellImage());
    return material;
}

std::shared_ptr<Material> ResultMaterial() { return std::make_shared<Material>(Shader::Find("BlendVertexColor")); }

// A small texture sampled as a picture's cells are once it opens: a decoded
// picture is RGBA, its cells never blurred; the result layer is also clamped.
std::shared_ptr<Texture2D> CellsStandIn(bool clamped)
{
    // No texel is written before Apply, so nothing may depend on what this texture shows; its
    // format and sampling settings are what count.
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    texture->name = "cells stand-in";
    texture->SetFilterMode(FilterMode::Point);
    if (clamped) texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

void AdoptAsChild(GameObject& child, GameObject& parent)
{
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    child.SetLayer(parent.GetLayer());
}
}  // namespace

NumberColoringObjects NumberColoringHelper::InitObject(GameObject& gameObject)
{
    NumberColoringObjects objects;

    GameObject* loupeBack = GameObject::Create("loupeBack");
    AdoptAsChild(*loupeBack, gameObject);
    loupeBack->GetTransform().SetLocalScale({LoupeBackScale, LoupeBackScale, 1.0f});
    auto* backRenderer = loupeBack->AddComponent<MeshRenderer>();
    backRenderer->SetMesh(Mesh::CreateQuad());
    backRenderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Texture")));
    // Has to follow AdoptAsChild, which would overwrite it with the parent's layer.
    loupeBack->SetLayer(LayerMask::AddLayer(LoupeLayer));

    const ResetObject grid = CreateOrResetObject("grid");
    AdoptAsChild(*grid.object, gameObject);
    grid.renderer->SetSharedMaterial(GridMaterial());
    objects.gridRenderer = grid.renderer;

    const ResetObject gray = CreateOrResetObject("gray_texture");
    AdoptAsChild(*gray.object, gameObject);
    // A reused object may already carry a collider, so one is added only when none is found.
    BoxCollider* collider = gray.object->GetComponent<BoxCollider>();
    if (!collider) collider = gray.object->AddComponent<BoxCollider>();
    collider->SetSize({2.0f, 2.0f, 0.0f});   // the quad's extent
    gray.renderer->SetSharedMaterial(GrayMaterial());
    objects.grayRenderer = gray.renderer;

    Transform* numbers = gameObject.GetTransform().Find("numbers_content");
    if (!numbers) {
        GameObject* created = GameObject::Create("numbers_content");
        AdoptAsChild(*created, gameObject);
        numbers = &created->GetTransform();
    }
    // Set for a found object as well as a new one, so a repeated call restores the depth.
    numbers->SetLocalPosition({0.0f, 0.0f, NumbersZ});
    objects.numbersContent = numbers;

    objects.numberPrefab = CreateTextPrefab(gameObject.GetTransform());

    const ResetObject res = CreateOrResetObject("res_texture");
    AdoptAsChild(*res.object, gameObject);
    res.object->GetTransform().SetLocalPosition({0.0f, 0.0f, ResultZ});
    // The struct and the renderer hold the same material, so a texture set later through
    // resMaterial appears on the result layer.
    objects.resMaterial = ResultMaterial();
    res.renderer->SetSharedMaterial(objects.resMaterial);
    res.object->SetLayer(LayerMask::AddLayer(ResTextureLayer));

    // Without an object tagged "MainCamera" the field keeps its initial value.
    if (GameObject* cameraObject = GameObject::FindWithTag("MainCamera")) objects.mainCamera = cameraObject->GetComponent<Camera>();
    objects.cameraManager = FindObjectOfType<CameraManager>();
    return objects;
}

// The returned renderer is not part of NumberColoringObjects, so the caller has to store it
// separately.
MeshRenderer* NumberColoringHelper::CreateHighLightedGrid(GameObject& gameObject)
{
    const ResetObject grid = CreateOrResetObject("highlighted_grid");
    AdoptAsChild(*grid.object, gameObject);
    grid.renderer->SetSharedMaterial(HighlightMaterial());
    return grid.renderer;
}

std::vector<GameObject*> NumberColoringHelper::CreateLayerStandIns()
{
    // The grey and highlight materials can share this texture, but the result needs its own,
    // because clamping is a setting of the texture and not of the material.
    const std::shared_ptr<Texture2D> picture = CellsStandIn(false);
    std::shared_ptr<Material> gray = GrayMaterial();
    gray->SetMainTexture(picture);
    std::shared_ptr<Material> highlight = HighlightMaterial();
    highlight->SetTexture("_ImageTex", picture);
    std::shared_ptr<Material> result = ResultMaterial();
    result->SetMainTexture(CellsStandIn(true));

    std::vector<std::shared_ptr<Material>> materials{GridMaterial(), gray, highlight, result};
    std::vector<GameObject*> standIns;
    for (std::shared_ptr<Material>& material : materials) {
        GameObject* object = GameObject::Create("layer stand-in");
        object->SetActive(false);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(Mesh::CreateQuad(1.0f));
        renderer->SetSharedMaterial(std::move(material));
        standIns.push_back(object);
    }
    return standIns;
}

NumberColoringHelper::ResetObject NumberColoringHelper::CreateOrResetObject(const std::string& name)
{
    // The search is by name alone, not limited to the parent, so these layer names must stay
    // unique; the caller then moves the found object under its own parent.
    GameObject* object = GameObject::Find(name);
    if (!object) object = GameObject::Create(name);
    MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
    if (!renderer) renderer = object->AddComponent<MeshRenderer>();
    // The argument is half a side: 1.0 gives a quad 2 units wide, which the grey layer's 2 by 2
    // collider has to match.
    renderer->SetMesh(Mesh::CreateQuad(1.0f));
    return {object, renderer};
}

GameObject* NumberColoringHelper::CreateTextPrefab(Transform& parent)
{
    GameObject* prefab = nullptr;
    // Unlike the layers, the prefab is looked up under the given parent only. The text settings
    // below are written again on a found one, so both paths end with the same look.
    if (Transform* found = parent.Find("number_prefab")) {
        prefab = &found->GetGameObject();
    } else {
        prefab = GameObject::Create("number_prefab");
        prefab->GetTransform().SetParent(&parent, false);
    }
    TextMesh* text = prefab->GetComponent<TextMesh>();
    if (!text) text = prefab->AddComponent<TextMesh>();
    text->color = Color::black;
    text->characterSize = 0.005f;
    text->fontSize = 50;
    text->alignment = TextMesh::Alignment::Center;
    text->anchor = TextAnchor::MiddleCenter;
    // Kept inactive so the template itself does not show among the layers.
    prefab->SetActive(false);
    return prefab;
}
