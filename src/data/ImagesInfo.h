#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/ImageInfo.h"

class XmlDocument;
class XmlElement;

// The picture catalogue, in the order the library shows it. Count is the
// number the document states, carried unchanged; decisions use Images().size().
class ImagesInfo {
public:
    static constexpr std::string_view RootElement = "ImagesInfo";

    int Version = -1;
    int Count = 0;

    std::vector<ImageInfo>& Images() { return m_images; }
    const std::vector<ImageInfo>& Images() const { return m_images; }
    void Add(ImageInfo info);

    // The "images.xml" form: one element per line, nested elements indented,
    // absent texts left out. Serializer adds the declaration line.
    void WriteXml(XmlDocument& document) const;
    // Nothing at all (logged) for a root of another name or a Version, Count,
    // AccessStatus or Is3D that is not a value of its type. Entries without an
    // Id, or whose Id cannot be a file name or whose Url is not a safe relative
    // path, are skipped with a log line; the rest are kept in order.
    static std::optional<ImagesInfo> ReadXml(const XmlElement& root);

private:
    std::vector<ImageInfo> m_images;
};
