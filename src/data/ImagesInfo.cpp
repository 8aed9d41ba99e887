/*
 * Converts the picture catalogue to and from its XML tree. Reading has two levels of strictness: a
 * typed value that does not parse ends the whole read, while an entry whose Id or Url cannot serve
 * for a path is dropped and the others go on. ReadXml fills an entry through ReadEntry and only
 * then asks IsUsableEntry. The element names in WriteXml must match those on the reading side,
 * which passes over unknown names silently.
 */
#include "src/data/ImagesInfo.h"

#include "engine/core/Log.h"
#include "engine/io/Xml.h"
#include "src/data/PathChecks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
std::string_view TrimXmlSpace(std::string_view text)
{
    constexpr std::string_view Space = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return {};
    // For " 12\n" the first kept character is at 1 and the last at 2, so the length is 2 - 1 + 1 =
    // 2.
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

// xs:int: an optional sign and decimal digits, surrounding white space allowed.
std::optional<int> ParseXmlInt(std::string_view raw)
{
    const std::string_view text = TrimXmlSpace(raw);
    std::size_t at = 0;
    bool negative = false;
    // The index moves past the sign whether it is '+' or '-'; only '-' sets the flag.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Nothing but white space, or a sign with no digit after it, is not a number.
    if (at == text.size()) return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        value = value * 10 + (text[at] - '0');
        // Checked after each digit, so value cannot overflow however long the text is. The bound
        // is one above INT_MAX to let the magnitude of INT_MIN through.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Settles the one extra value allowed above: "-2147483648" passes, "2147483648" is refused.
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// xs:boolean.
std::optional<bool> ParseXmlBool(std::string_view raw)
{
    const std::string_view text = TrimXmlSpace(raw);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<AccessStatus> ParseAccessStatus(std::string_view raw)
{
    const std::string_view text = TrimXmlSpace(raw);
    if (text == "Free") return AccessStatus::Free;
    if (text == "Premium") return AccessStatus::Premium;
    return std::nullopt;
}

void AppendText(XmlElement parent, std::string_view name, std::string_view text)
{
    parent.AppendChild(name).SetText(text);
}

// An absent text writes no element, while an empty one writes an element with empty text, so the
// two stay distinguishable in the document.
void AppendOptionalText(XmlElement parent, std::string_view name, const std::optional<std::string>& text)
{
    if (text) AppendText(parent, name, *text);
}

// An entry's fields; false (logged) when a typed value is not valid.
bool ReadEntry(const XmlElement& element, std::size_t position, ImageInfo& info)
{
    for (const XmlElement& child : element.Children()) {
        const std::string name = child.Name();
        if (name == "Name") info.SetName(child.Text());
        else if (name == "Id") info.SetId(child.Text());
        else if (name == "Url") info.SetUrl(child.Text());
        else if (name == "Source") info.SetSource(child.Text());
        else if (name == "AccessStatus") {
            const std::optional<AccessStatus> status = ParseAccessStatus(child.Text());
            if (!status) {
                Log::Error("data: catalogue entry " + std::to_string(position) + " has AccessStatus \"" + child.Text() +
                           "\", which is neither Free nor Premium; the document gives no catalogue");
                return false;
            }
            info.SetAccessStatus(*status);
        } else if (name == "Is3D") {
            const std::optional<bool> is3D = ParseXmlBool(child.Text());
            if (!is3D) {
                Log::Error("data: catalogue entry " + std::to_string(position) + " has Is3D \"" + child.Text() +
                           "\", which is not a boolean; the document gives no catalogue");
                return false;
            }
            info.SetIs3D(*is3D);
        }
    }
    return true;
}

// Whether an entry may be kept: its Id becomes a file name and its Url a path.
bool IsUsableEntry(const ImageInfo& info, std::size_t position)
{
    const std::string where = "data: catalogue entry " + std::to_string(position);
    // This test must stay first, because the ones below dereference the Id.
    if (!info.GetId()) {
        Log::Warning(where + " has no Id; it is skipped");
        return false;
    }
    if (!PathChecks::IsPlainName(*info.GetId())) {
        Log::Warning(where + " has the Id \"" + *info.GetId() + "\", which cannot be a file name; it is skipped");
        return false;
    }
    // An absent or empty Url is accepted; only one with content has to pass the path check.
    if (info.HasUrl() && !PathChecks::IsSafeRelativeUrl(*info.GetUrl())) {
        Log::Warning(where + " (" + *info.GetId() + ") has the Url \"" + *info.GetUrl() +
                     "\", which is not a relative path inside the content folder; it is skipped");
        return false;
    }
    return true;
}
}  // namespace

// Count is raised by one, not set to the list size: a catalogue that stated 10 but kept 8 entries
// then has Count 11 and 9 images.
void ImagesInfo::Add(ImageInfo info)
{
    m_images.push_back(std::move(info));
    ++Count;
}

void ImagesInfo::WriteXml(XmlDocument& document) const
{
    XmlElement root = document.AppendRoot(RootElement);
    AppendText(root, "Version", std::to_string(Version));
    AppendText(root, "Count", std::to_string(Count));
    XmlElement images = root.AppendChild("Images");
    for (const ImageInfo& info : m_images) {
        XmlElement entry = images.AppendChild("ImageInfo");
        AppendOptionalText(entry, "Name", info.GetName());
        AppendOptionalText(entry, "Id", info.GetId());
        AppendText(entry, "AccessStatus", AccessStatusName(info.GetAccessStatus()));
        AppendOptionalText(entry, "Url", info.GetUrl());
        AppendText(entry, "Is3D", info.GetIs3D() ? "true" : "false");
        AppendOptionalText(entry, "Source", info.GetSource());
    }
}

std::optional<ImagesInfo> ImagesInfo::ReadXml(const XmlElement& root)
{
    // IsValid is asked before Name, here and in the message, so an invalid root is logged with an
    // empty name.
    if (!root.IsValid() || root.Name() != RootElement) {
        Log::Error("data: catalogue document has the root <" + (root.IsValid() ? root.Name() : std::string()) +
                   "> instead of <ImagesInfo>; it gives no catalogue");
        return std::nullopt;
    }
    ImagesInfo catalogue;
    // Zero-based, and used only in log lines. It stands outside the loop, so numbering runs on if
    // the document has more than one Images element.
    std::size_t position = 0;
    for (const XmlElement& child : root.Children()) {
        const std::string name = child.Name();
        if (name == "Version" || name == "Count") {
            const std::optional<int> value = ParseXmlInt(child.Text());
            if (!value) {
                Log::Error("data: catalogue " + name + " \"" + child.Text() + "\" is not a whole number; the document gives no catalogue");
                return std::nullopt;
            }
            (name == "Version" ? catalogue.Version : catalogue.Count) = *value;
        } else if (name == "Images") {
            for (const XmlElement& element : child.Children("ImageInfo")) {
                ImageInfo info;
                // One malformed typed value discards the entries already collected as well.
                if (!ReadEntry(element, position, info)) return std::nullopt;
                if (IsUsableEntry(info, position)) catalogue.m_images.push_back(std::move(info));
                // Skipped entries are counted too, so a logged position matches the place in the
                // document and not the index in m_images.
                ++position;
            }
        }
    }
    return catalogue;
}
