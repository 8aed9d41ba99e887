/*
 * Builds a catalogue entry from key-value data, fills in a default source, and moves entries to
 * and from binary records. TextOf first reduces each value to text, so the constructor compares
 * texts only. WriteRecord and ReadRecord must keep the same field order.
 */
#include "src/data/ImageInfo.h"

#include "src/data/RecordReader.h"
#include "src/data/RecordWriter.h"

namespace {
std::string GallerySource(bool is3D) { return std::string("gallery_") + (is3D ? "3D" : "2D"); }

// The key-value record holds numbers, texts or flags; the entry wants the text of each.
std::optional<std::string> TextOf(const std::map<std::string, ImageInfo::Value>& values, const std::string& key)
{
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    if (const auto* number = std::get_if<std::int64_t>(&found->second)) return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(&found->second)) return *flag ? "true" : "false";
    // Number and flag are ruled out above, so the string is the one alternative left and std::get
    // finds it.
    return std::get<std::string>(found->second);
}
}  // namespace

const char* AccessStatusName(AccessStatus status)
{
    return status == AccessStatus::Premium ? "Premium" : "Free";
}

ImageInfo::ImageInfo(const std::map<std::string, Value>& values)
{
    m_name = TextOf(values, "Name");
    m_id = TextOf(values, "ID");
    // Only "0", as a number or a text, means Free. A missing key gives nullopt, which differs from
    // "0", so the entry becomes Premium.
    m_accessStatus = TextOf(values, "Premium") == std::optional<std::string>("0") ? AccessStatus::Free : AccessStatus::Premium;
    m_url = TextOf(values, "ImageUrl");
    // A true flag or the text "true" counts; the number 1 becomes "1" and leaves the entry 2D.
    m_is3D = TextOf(values, "3d") == std::optional<std::string>("true");
    m_source = GallerySource(m_is3D);
}

std::string ImageInfo::ToString() const
{
    return "[ImageInfo: Id=" + IdText() + ", AccessStatus=" + AccessStatusName(m_accessStatus) + ", Url=" +
           m_url.value_or("") + ", Is3D=" + (m_is3D ? "True" : "False") + "]";
}

// The result refers to m_source itself, so it must not be kept across a later SetSource.
const std::string& ImageInfo::GetRightSource()
{
    if (!m_source || m_source->empty()) m_source = GallerySource(m_is3D);
    return *m_source;
}

bool ImageInfo::SameFields(const ImageInfo& other) const
{
    return m_name == other.m_name && m_id == other.m_id && m_accessStatus == other.m_accessStatus &&
           m_url == other.m_url && m_is3D == other.m_is3D && m_source == other.m_source;
}

void ImageInfo::WriteRecord(RecordWriter& writer) const
{
    writer.WriteOptionalString(m_name);
    writer.WriteOptionalString(m_id);
    writer.WriteI32(static_cast<std::int32_t>(m_accessStatus));
    writer.WriteOptionalString(m_url);
    writer.WriteBool(m_is3D);
    writer.WriteOptionalString(m_source);
}

std::optional<ImageInfo> ImageInfo::ReadRecord(RecordReader& reader)
{
    ImageInfo info;
    info.m_name = reader.ReadOptionalString();
    info.m_id = reader.ReadOptionalString();
    const std::int32_t status = reader.ReadI32();
    if (status != 0 && status != 1) reader.Fail("an access status of " + std::to_string(status));
    // The enum has a fixed underlying type, so the cast is defined even for a rejected status.
    info.m_accessStatus = static_cast<AccessStatus>(status);
    info.m_url = reader.ReadOptionalString();
    info.m_is3D = reader.ReadBool();
    info.m_source = reader.ReadOptionalString();
    if (!reader.Ok()) return std::nullopt;
    return info;
}
