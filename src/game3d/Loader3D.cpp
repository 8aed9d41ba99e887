/*
 * Carries one model from bytes to cubes: the importer parses the data, receives the palette as its
 * colour settings and builds the cubes under the scene root. Init must come before Load, and both
 * callbacks run inside Load, before it returns. The importer keeps its callbacks and settings in
 * static members, so the latest loader's replace the earlier ones.
 */
#include "src/game3d/Loader3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "src/game3d/ColorSettings.h"

void Loader3D::Init(MVImporter::ColorsHandler colorsLoaded, MVImporter::CubesHandler cubesLoaded)
{
    ColorsPalleteLoadComplete = colorsLoaded;
    CubesDataLoadComplete = cubesLoaded;
    MVImporter::Init(std::move(colorsLoaded), std::move(cubesLoaded));
    isInit = true;
}

void Loader3D::Load(std::span<const std::uint8_t> data)
{
    if (!isInit) {
        Log::Error("[Loader3D] Module isn't initilized. Try call method Init() before");
        return;
    }
    if (data.empty()) {
        Log::Error("[Loader3D] Invalid file data");
        return;
    }
    v = MVImporter::LoadVOXFromData(data, false);
    if (!v) return;   // the reader said why
    if (!v->palatte) {
        Log::Error("[Loader3D] Invalid file pallete");
        return;
    }
    // Must precede the building step, which hands these settings to each cube it initialises.
    MVImporter::AddColorSettings(std::make_shared<const ColorSettings>(*v->palatte));
    std::shared_ptr<Material> material = MVImporter::DefaultMaterial();
    material->SetMainTexture(v->PaletteToTexture());
    GameObject* root = GameObject::Find("3DVox");
    if (!root) {
        Log::Error("[Loader3D] Game object 3DVox not found. Create in scene this object!");
        return;
    }
    MVImporter::CreateIndividualVoxelObjects(*v, root->GetTransform(), material, sizePerVox);
}
