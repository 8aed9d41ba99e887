/*
 * Builds the catalogue document as one string: Element writes the leaf elements with their text
 * escaped, and fixed lines form the wrappers around them. Entries come out in the order given.
 */
#include "tools/content/ImagesXml.h"

namespace {
std::string Escaped(const std::string& text)
{
    std::string out;
    // Works byte by byte; the bytes of a multi-byte UTF-8 character are never equal to one of
    // these five, so such text passes through whole.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

void Element(std::string& out, int depth, const char* name, const std::string& text)
{
    // Two spaces a level: depth 3 gives six, one level inside the four of "<ImageInfo>".
    out.append(std::size_t(depth) * 2, ' ');
    out += std::string("<") + name + ">" + Escaped(text) + "</" + name + ">\n";
}
}  // namespace

std::string WriteImagesXml(int version, const std::vector<CatalogueEntry>& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ImagesInfo>\n";
    Element(out, 1, "Version", std::to_string(version));
    // Taken from the same vector as the loop below, so the count always matches the elements
    // written.
    Element(out, 1, "Count", std::to_string(entries.size()));
    out += "  <Images>\n";
    for (const CatalogueEntry& entry : entries) {
        out += "    <ImageInfo>\n";
        Element(out, 3, "Name", entry.name);
        Element(out, 3, "Id", entry.id);
        Element(out, 3, "AccessStatus", entry.isPremium ? "Premium" : "Free");
        Element(out, 3, "Url", entry.url);
        Element(out, 3, "Is3D", entry.is3D ? "true" : "false");
        Element(out, 3, "Source", entry.source);
        out += "    </ImageInfo>\n";
    }
    out += "  </Images>\n</ImagesInfo>\n";
    return out;
}
