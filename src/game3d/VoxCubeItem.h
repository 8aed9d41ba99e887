#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ColorSettings;
class VoxCubes;

// One colourable cube of a model: its number and true colour, the uncoloured
// look (grey with its number on every face, in a normal or a highlighted
// style), the tap's answer, the short flash of a wrong tap, the true colour
// once coloured, and the fade of an uncoloured cube with the zoom. A coloured
// cube stays coloured.
//
// The look is held as the values of the cube shader ("Custom/3DColour"): one
// set for the faces the player sees, one for the save camera's snapshot,
// which shows coloured cubes in colour and the others in plain grey. Every
// change is handed to the model's VoxCubes, which draws the cube.
class VoxCubeItem : public Component {
public:
    // The six neighbours, in the order the face flags come in.
    enum Face { Up, Down, Back, Front, Left, Right };
    enum class NumberStyle : std::uint8_t { Black, Grey };
    // The shader's values for one of the cube's two looks.
    struct Look {
        Color color = Color::white;       // "_Color"; its alpha is the zoom fade
        Color baseColor = Color::white;   // "_BaseColor"
        int highlighted = 0;              // "_Highlighted"
        float blend = 1.0f;               // "_Blend"
        int number = 0;                   // the main texture's number; 0 for none
        NumberStyle numberStyle = NumberStyle::Black;
        friend bool operator==(const Look&, const Look&) = default;
    };

    static constexpr float WrongFlashSeconds = 0.1f;

    // Once, by the builder, after ColorIndex is set. isVisible: the face
    // flags, true where the neighbour is empty or beyond the grid.
    void Init(std::shared_ptr<const ColorSettings> colorSettings, ::Color color, std::array<bool, 6> isVisible);

    // The tap: -1 already coloured, 1 the selected number (now coloured), 0 a
    // wrong number (flashing, unless a flash is running already).
    int TochCubeItem();
    void SetSuccessColorCube();
    // Colours a cube from saved progress; false when it was coloured already.
    bool SetProgressForCube();
    // Bulb mode: the selected number in the highlighted look, the rest normal.
    void SetHighLightColorByFaceCube();
    void SetNumberByFaceCube(bool highlight);
    // The zoom fade of an uncoloured cube; a coloured one keeps its colour.
    void SetTransparentColorByOffsetZ(float transZ);
    void SetVisible(bool visible);
    // Colours without counting (the debug action that colours everything).
    void CheatTochCubeItem();

    bool IsColored() const { return isColored; }
    bool IsFlashing() const { return isStartCorut; }
    bool IsShown() const { return m_shown; }
    std::array<bool, 6> Faces() const { return m_faces; }
    // What the faces show now: the flash over the look while it runs.
    Look FaceLook() const;
    const Look& SaveLook() const { return m_saveLook; }
    // "Textures/Black/12", "Textures/Grey/3"; empty without a number texture.
    static std::string NumberTextureName(const Look& look);

    // The model's cubes this one belongs to, and its place among them; they
    // are told of every change.
    void SetCubes(VoxCubes* cubes, std::uint32_t index);
    std::uint32_t CubeIndex() const { return m_cubeIndex; }

    int ColorIndex = -1;
    ::Color Color = Color::white;

private:
    Routine SetErrorColorByFaceCube();
    void LookChanged(bool saveLookToo = false);

    bool isColored = false;
    bool isStartCorut = false;
    bool m_shown = true;
    std::array<bool, 6> m_faces{};
    ::Color m_flashColor = Color::white;
    Look m_faceLook;
    Look m_saveLook;
    std::shared_ptr<const ColorSettings> _colorSettings;
    Handle<VoxCubes> m_cubes;
    std::uint32_t m_cubeIndex = 0;
};
