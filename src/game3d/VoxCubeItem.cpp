/*
 * Holds one cube's state and turns each event (tap, restored progress, zoom, number selection)
 * into new values for its two looks, then passes the change on through LookChanged. Being coloured
 * is final: once isColored is set, the tap, fade and highlight calls leave the cube alone. A wrong
 * tap's flash is never written into the stored look; FaceLook lays it on top for as long as
 * isStartCorut is set.
 */
#include "src/game3d/VoxCubeItem.h"

#include "engine/core/Log.h"
#include "src/game3d/ColorSettings.h"
#include "src/game3d/Loader3D.h"
#include "src/game3d/VoxCubes.h"

#include <algorithm>

namespace {
constexpr float NormalGreyLift = 0.4f;
constexpr float HighlightGreyLift = 0.3f;
constexpr float HighlightGreyCap = 0.7f;

::Color Grey(float value) { return {value, value, value, 1.0f}; }
}  // namespace

void VoxCubeItem::Init(std::shared_ptr<const ColorSettings> colorSettings, ::Color color, std::array<bool, 6> isVisible)
{
    if (!colorSettings) Log::Error("colorSettings is null");
    // The face look blends the number over its grey; the snapshot's look does not.
    m_faceLook = {.blend = 1.0f};
    m_saveLook = {.blend = 0.0f};
    _colorSettings = std::move(colorSettings);
    m_faces = isVisible;
    m_shown = std::any_of(isVisible.begin(), isVisible.end(), [](bool open) { return open; });
    Color = color;
    // Number 0 means nothing to colour, so such a cube starts out coloured.
    if (ColorIndex != 0) {
        // Every number but the selected one starts in the highlighted look.
        SetNumberByFaceCube(ColorIndex != Loader3D::CurrentIndex);
        m_saveLook.color = Color;
        m_saveLook.baseColor = Grey(Color.grayscale() + NormalGreyLift);
        // SetNumberByFaceCube has reported only the face look, so the snapshot's look is passed on
        // here.
        LookChanged(true);
    } else {
        SetSuccessColorCube();
    }
}

int VoxCubeItem::TochCubeItem()
{
    if (isColored) return -1;
    if (ColorIndex == Loader3D::CurrentIndex) {
        SetSuccessColorCube();
        return 1;
    }
    // Further wrong taps during a flash still answer 0 but don't start a second routine, which
    // would end on its own clock.
    if (!isStartCorut) {
        isStartCorut = true;
        StartRoutine(SetErrorColorByFaceCube());
    }
    return 0;
}

void VoxCubeItem::SetSuccessColorCube()
{
    isColored = true;
    for (Look* look : {&m_faceLook, &m_saveLook}) {
        // The true colour also replaces the alpha left by the zoom fade, so a faded cube returns
        // to its own opacity.
        look->color = Color;
        look->baseColor = Color;
        look->number = 0;
    }
    LookChanged(true);
}

bool VoxCubeItem::SetProgressForCube()
{
    if (isColored) return false;
    SetSuccessColorCube();
    return true;
}

void VoxCubeItem::CheatTochCubeItem()
{
    if (!isColored) SetSuccessColorCube();
}

void VoxCubeItem::SetHighLightColorByFaceCube()
{
    if (isColored) return;
    SetNumberByFaceCube(ColorIndex == Loader3D::CurrentIndex);
}

void VoxCubeItem::SetNumberByFaceCube(bool highlight)
{
    const float grey = Color.grayscale();
    m_faceLook.number = ColorIndex;
    m_faceLook.numberStyle = highlight ? NumberStyle::Grey : NumberStyle::Black;
    // For a true colour of grey 0.5, the highlight gives min(0.8, 0.7) = 0.7 and the normal style
    // 0.9. The cap keeps highlighted cubes from getting lighter than 0.7.
    m_faceLook.baseColor = highlight ? Grey(std::min(grey + HighlightGreyLift, HighlightGreyCap)) : Grey(grey + NormalGreyLift);
    m_faceLook.highlighted = highlight ? 1 : 0;
    LookChanged();
}

void VoxCubeItem::SetTransparentColorByOffsetZ(float transZ)
{
    if (isColored) return;
    // The zoom can ask for the same alpha again; stopping here spares a rewrite of the drawn cube.
    if (m_faceLook.color.a == transZ) return;
    m_faceLook.color.a = transZ;
    LookChanged();
}

void VoxCubeItem::SetVisible(bool visible)
{
    if (m_shown == visible) return;
    m_shown = visible;
    LookChanged();
}

VoxCubeItem::Look VoxCubeItem::FaceLook() const
{
    // A cube coloured in the middle of a flash shows its true colour at once, without waiting for
    // the routine to end.
    if (!isStartCorut || isColored) return m_faceLook;
    Look flashing = m_faceLook;
    flashing.highlighted = 0;
    flashing.color = m_flashColor;
    return flashing;
}

Routine VoxCubeItem::SetErrorColorByFaceCube()
{
    // The flash lies over the look instead of replacing it: whatever happens
    // to the cube meanwhile (coloured, faded, restyled) is what shows after.
    m_flashColor = _colorSettings ? _colorSettings->GetColorByIndex(Loader3D::CurrentIndex - 1) : Color::white;
    LookChanged();
    co_await WaitSeconds(WrongFlashSeconds);
    // Cleared before the change is reported, because FaceLook reads this flag and would otherwise
    // hand out the flash colour again.
    isStartCorut = false;
    LookChanged();
}

std::string VoxCubeItem::NumberTextureName(const Look& look)
{
    if (look.number <= 0) return {};
    return std::string(look.numberStyle == NumberStyle::Grey ? "Textures/Grey/" : "Textures/Black/") +
           std::to_string(look.number);
}

void VoxCubeItem::SetCubes(VoxCubes* cubes, std::uint32_t index)
{
    m_cubes = cubes;
    m_cubeIndex = index;
    // Changes made before this point, such as those in Init, had no receiver; this call hands over
    // both looks as they now stand.
    LookChanged(true);
}

void VoxCubeItem::LookChanged(bool saveLookToo)
{
    if (VoxCubes* cubes = m_cubes.Get()) cubes->CubeChanged(*this, saveLookToo);
}
