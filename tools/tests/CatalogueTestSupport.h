#pragma once
#include "engine/io/Xml.h"

#include <string>
#include <vector>

// The entries of an "images.xml" as plain strings, read back through the
// engine's XML reader the way the game reads the catalogue.
struct ReadEntry {
    std::string name, id, accessStatus, url, is3D, source;
    bool operator==(const ReadEntry&) const = default;
};

struct ReadCatalogue {
    bool isValid = false;
    std::string version, count;
    std::vector<ReadEntry> entries;
};

inline ReadCatalogue ReadImagesXml(const std::string& path)
{
    ReadCatalogue catalogue;
    XmlDocument document;
    if (!document.Load(path) || document.Root().Name() != "ImagesInfo") return catalogue;
    const XmlElement root = document.Root();
    catalogue.version = root.Child("Version").Text();
    catalogue.count = root.Child("Count").Text();
    for (const XmlElement& info : root.Child("Images").Children("ImageInfo"))
        catalogue.entries.push_back({info.Child("Name").Text(), info.Child("Id").Text(),
                                     info.Child("AccessStatus").Text(), info.Child("Url").Text(),
                                     info.Child("Is3D").Text(), info.Child("Source").Text()});
    catalogue.isValid = true;
    return catalogue;
}
