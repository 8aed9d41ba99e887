// The catalogue "images.xml" as fetched (text) and as cached (a file). A
// catalogue that reads writes back into a document that reads to the same
// entries with the same fields, in the same order.
#include "fuzz/FuzzSupport.h"

#include "engine/io/Xml.h"
#include "src/data/ImagesInfo.h"
#include "src/data/Serializer.h"

using Serialization::Serializer;

namespace {
bool SameCatalogue(const ImagesInfo& a, const ImagesInfo& b)
{
    if (a.Version != b.Version || a.Count != b.Count || a.Images().size() != b.Images().size()) return false;
    for (std::size_t i = 0; i < a.Images().size(); ++i)
        if (!a.Images()[i].SameFields(b.Images()[i])) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ResetFolders();
    const std::string text = Fuzz::Text({data, size});
    const std::optional<ImagesInfo> fetched = Serializer::LoadFromTextStream<ImagesInfo>(text);

    const std::string cached = (Fuzz::DataFolder() / "images.xml").string();
    Fuzz::WriteFile(cached, {data, size});
    const std::optional<ImagesInfo> fromFile = Serializer::LoadFromTextFile<ImagesInfo>(cached);
    Fuzz::Require(fetched.has_value() == fromFile.has_value(), "the text and the file of one document read differently");
    if (!fetched) return 0;
    Fuzz::Require(SameCatalogue(*fetched, *fromFile), "the text and the file of one document give different catalogues");

    Fuzz::Require(Serializer::SaveToTextFile(cached, *fetched), "a catalogue that read could not be written");
    const std::optional<ImagesInfo> again = Serializer::LoadFromTextFile<ImagesInfo>(cached);
    Fuzz::Require(again.has_value(), "a written catalogue does not read back");
    Fuzz::Require(SameCatalogue(*fetched, *again), "a written catalogue reads back with other entries");
    return 0;
}
