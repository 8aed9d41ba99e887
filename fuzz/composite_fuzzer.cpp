// Composite formats ("{0} of {1}", widths, "{{") as translated labels fill
// them, and upper-casing of any bytes as such labels may ask. The first part
// is the format, the others its texts.
#include "fuzz/FuzzSupport.h"

#include "src/ui/localisation/CompositeFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Quiet();
    const std::vector<Fuzz::Bytes> parts = Fuzz::SplitParts({data, size}, 4);
    std::vector<std::string> texts;
    for (std::size_t i = 1; i < parts.size(); ++i) texts.push_back(Fuzz::Text(parts[i]));
    const std::string format = Fuzz::Text(parts[0]);
    if (const std::optional<std::string> filled = CompositeFormat::Fill(format, texts)) CompositeFormat::ToUpper(*filled);
    CompositeFormat::ToUpper(format);
    CompositeFormat::ToUpper(Fuzz::Text({data, size}));
    return 0;
}
