#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "src/data/HistoryStep.h"
#include "src/data/ImageInfo.h"

// What the save writer paints, generation by generation, so that the kill
// test can tell from the generation it last finished which files it may find.
// One picture of 48 x 32 cells, painted cell by cell in row order: generation
// g paints StepCells(g) cells in one step (every fourth a 700-cell lasso, more
// than fills a write buffer), and a step that does not fit in the work any more
// starts a new work of the same picture.
namespace KillPlan {
constexpr int Width = 48;
constexpr int Height = 32;
constexpr int Cells = Width * Height;
constexpr const char* PictureName = "kill";
constexpr const char* GenerationKey = "kill_generation";

inline int StepCells(int generation) { return generation % 4 == 2 ? 700 : 1 + generation % 3; }

// Cell i of a work, in painting order.
inline ShortVector2 Cell(int index) { return ShortVector2(index % Width, index / Width); }

// The picture's colour of cell (x, y): four colours, no white.
inline Color32 Colour(int x, int y)
{
    static constexpr Color32 colours[4] = {{220, 40, 50, 255}, {40, 170, 80, 255}, {40, 80, 210, 255}, {250, 210, 40, 255}};
    return colours[(x / 3 + y / 2) % 4];
}

// The picture's texels, bottom row first.
inline std::vector<Color32> PictureTexels()
{
    std::vector<Color32> texels;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) texels.push_back(Colour(x, y));
    return texels;
}

// Where generation g paints: which work (0 for the first) and its cells from firstCell on.
struct Step {
    int work = 0;
    int firstCell = 0;
    int cells = 0;
};

inline Step StepOf(int generation)
{
    Step step;
    int used = 0;
    for (int g = 1; g <= generation; ++g) {
        const int cells = StepCells(g);
        if (used + cells > Cells) {
            ++step.work;
            used = 0;
        }
        step = {step.work, used, cells};
        used += cells;
    }
    return step;
}

// Cells of work w painted once generation g is done (0 for a work not begun yet).
inline int CellsOf(int work, int generation)
{
    int cells = 0;
    for (int g = 1; g <= generation; ++g)
        if (const Step step = StepOf(g); step.work == work) cells = step.firstCell + step.cells;
    return cells;
}

inline HistoryStep HistoryStepOf(const Step& step)
{
    HistoryStep history;
    for (int i = step.firstCell; i < step.firstCell + step.cells; ++i) history.Add(Cell(i));
    return history;
}

// A progress picture as a save stores it: the first `cells` cells painted, the rest clear.
inline std::vector<Color32> ProgressTexels(int cells)
{
    std::vector<Color32> texels(Cells, Color32{255, 255, 255, 0});
    for (int i = 0; i < cells; ++i) {
        const ShortVector2 cell = Cell(i);
        texels[static_cast<std::size_t>(cell.X + Width * cell.Y)] = Colour(cell.X, cell.Y);
    }
    return texels;
}

inline ImageInfo Picture()
{
    ImageInfo info(std::string("gallery_2D_") + PictureName, "gallery_2D");
    info.SetName(PictureName);
    info.SetUrl(std::string("pictures/") + PictureName + ".png");
    return info;
}
}  // namespace KillPlan
