// The history log ".his" of a 2D work: read on opening, appended to, flushed,
// and read again by the next stay in the game.
#include "fuzz/FuzzSupport.h"

#include "src/data/History.h"
#include "src/data/HistoryStep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ResetFolders();
    const std::string path = (Fuzz::DataFolder() / "work.dat.his").string();
    Fuzz::WriteFile(path, {data, size});

    History history;
    history.Init(path);
    HistoryStep step;
    step.Add(ShortVector2(std::int16_t{3}, std::int16_t{-4}));
    step.Add(ShortVector2(std::int16_t{32767}, std::int16_t{-32768}));
    history.AddStep(step);
    history.Save();
    history.Shuffle();
    history.Close();

    History again;
    again.Init(path);
    Fuzz::Require(!again.Steps.empty(), "a log with a step just appended reads back without steps");
    again.Close();
    return 0;
}
