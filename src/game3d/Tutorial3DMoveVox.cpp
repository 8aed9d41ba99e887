/*
 * When the model's root starts, it puts a painter component on the numbered cubes under it, and
 * each painter then swaps its cube's mesh material for a grey one looked up by number. The
 * materials sit in a static map filled on first use, so cubes with the same number share one.
 */
#include "src/game3d/Tutorial3DMoveVox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "src/game3d/VoxCubeItem.h"

const std::array<Color32, 6> Tutorial3DMoveVoxCube::colorsList{
    Color32{240, 116, 28, 255}, Color32{236, 144, 24, 255}, Color32{240, 240, 240, 255},
    Color32{187, 187, 187, 255}, Color32{34, 34, 34, 255}, Color32{220, 77, 110, 255}};

std::shared_ptr<Material> Tutorial3DMoveVoxCube::MaterialFor(int number)
{
    if (const auto found = s_materials.find(number); found != s_materials.end()) return found->second;
    // Only 1 to 6 have an entry. For another number nothing is stored, so every such call logs
    // again, and the cube keeps the material it had.
    if (number < 1 || number > static_cast<int>(colorsList.size())) {
        Log::Error("game3d: the tutorial model has no colour for number " + std::to_string(number));
        return nullptr;
    }
    // Number 5, (34, 34, 34), gives a grey of 34/255 + 0.2, about 0.33.
    const Color colour = colorsList[static_cast<std::size_t>(number - 1)].ToColor();
    // Above 1 for the lightest entries, as the tutorial's look has it.
    const float grey = colour.grayscale() + GreyLift;
    auto material = std::make_shared<Material>(Shader::Find(ShaderName));
    material->SetColor("_Color", Color{grey, grey, grey, 1.0f});
    s_materials.emplace(number, material);
    return material;
}

void Tutorial3DMoveVoxCube::Start()
{
    MeshRenderer* renderer = GetGameObject().GetComponentInChildren<MeshRenderer>(true);
    const VoxCubeItem* cube = GetGameObject().GetComponent<VoxCubeItem>();
    if (!renderer || !cube) return;
    if (std::shared_ptr<Material> material = MaterialFor(cube->ColorIndex)) renderer->SetSharedMaterial(material);
}

void Tutorial3DMoveVox::Start()
{
    // Cubes that already carry the painter are passed over, so none gets a second one.
    for (VoxCubeItem* cube : GetGameObject().GetComponentsInChildren<VoxCubeItem>(true))
        if (!cube->GetGameObject().GetComponent<Tutorial3DMoveVoxCube>())
            cube->GetGameObject().AddComponent<Tutorial3DMoveVoxCube>();
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (Transform* window = m_tutorialWindow.Get()) window->SetLocalScale({1.0f, 1.0f, 1.0f});
}
