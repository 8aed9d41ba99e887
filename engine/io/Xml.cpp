/*
 * Wraps pugixml so that callers hold only small handles and strings of their own. Parse and Load
 * both end in ParseBuffer, which fills the document; Root then gives the first XmlElement, from
 * which Child and Children lead further down. pugixml answers a null node with empty results, so
 * lookups can be chained without a check at each step. A document that was moved from has no Impl,
 * and the methods that use it check for that.
 */
#include "engine/io/Xml.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <pugixml.hpp>

#include <cstdint>

namespace {
constexpr const char* Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr const char* Indent = "  ";

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : m_out(out) {}
    void write(const void* data, size_t size) override { m_out.append(static_cast<const char*>(data), size); }
private:
    std::string& m_out;
};

bool IsText(const pugi::xml_node& node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }
}  // namespace

struct XmlDocument::Impl {
    pugi::xml_document document;
};

std::string XmlElement::Name() const { return pugi::xml_node(m_node).name(); }

// An attribute that is present but empty gives an empty string, while an absent one gives nullopt.
std::optional<std::string> XmlElement::Attribute(std::string_view name) const
{
    for (pugi::xml_attribute attribute : pugi::xml_node(m_node).attributes())
        if (name == attribute.name()) return std::string(attribute.value());
    return std::nullopt;
}

// The type test matters for an empty name, which would otherwise match a text node, as those have
// no name.
XmlElement XmlElement::Child(std::string_view name) const
{
    for (pugi::xml_node child : pugi::xml_node(m_node).children())
        if (child.type() == pugi::node_element && name == child.name()) return XmlElement(child.internal_object());
    return {};
}

std::vector<XmlElement> XmlElement::Children() const
{
    std::vector<XmlElement> elements;
    for (pugi::xml_node child : pugi::xml_node(m_node).children())
        if (child.type() == pugi::node_element) elements.push_back(XmlElement(child.internal_object()));
    return elements;
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const
{
    std::vector<XmlElement> elements;
    for (pugi::xml_node child : pugi::xml_node(m_node).children())
        if (child.type() == pugi::node_element && name == child.name()) elements.push_back(XmlElement(child.internal_object()));
    return elements;
}

// Child elements ahead of the text are passed over, and text inside them does not count.
std::string XmlElement::Text() const { return pugi::xml_node(m_node).child_value(); }

// Goes down to the first child when there is one, else on to the next sibling, climbing as far as
// needed to find one but not past the top element. With text x, a child element holding y, then
// text z, the result is xyz.
std::string XmlElement::InnerText() const
{
    // A walk with an explicit path back up, so a deeply nested document cannot overflow the stack.
    const pugi::xml_node top(m_node);
    std::string text;
    pugi::xml_node node = top.first_child();
    while (node) {
        if (IsText(node)) text += node.value();
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != top && !node.next_sibling()) node = node.parent();
        if (!node || node == top) break;
        node = node.next_sibling();
    }
    return text;
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value)
{
    pugi::xml_node node(m_node);
    if (!node) return;
    // pugixml takes strings ended by a zero byte, which a string_view need not have, hence the
    // copy.
    const std::string key(name);
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!attribute) attribute = node.append_attribute(key.c_str());
    attribute.set_value(std::string(value).c_str());
}

void XmlElement::SetText(std::string_view text)
{
    pugi::xml_node node(m_node);
    if (node) node.text().set(std::string(text).c_str());
}

XmlElement XmlElement::AppendChild(std::string_view name)
{
    pugi::xml_node node(m_node);
    if (!node) return {};
    return XmlElement(node.append_child(std::string(name).c_str()).internal_object());
}

// These members are defined here because creating and destroying an Impl needs its full
// definition.
XmlDocument::XmlDocument() : m_impl(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&& other) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept = default;

bool XmlDocument::Parse(std::string_view text)
{
    return ParseBuffer(text.data(), text.size(), "text of " + std::to_string(text.size()) + " bytes");
}

bool XmlDocument::Load(const std::string& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path);
    if (!bytes) {
        // A failed read empties the document as a failed parse does, so old content is not
        // mistaken for the new file.
        if (m_impl) m_impl->document.reset();
        return false;
    }
    return ParseBuffer(bytes->data(), bytes->size(), "\"" + path + "\"");
}

bool XmlDocument::ParseBuffer(const void* data, std::size_t size, const std::string& source)
{
    if (!m_impl) m_impl = std::make_unique<Impl>();
    // The encoding comes from a byte-order mark when there is one; UTF-8 otherwise.
    const pugi::xml_parse_result result = m_impl->document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        // After an error pugixml keeps what it parsed so far; the reset removes that partial tree.
        m_impl->document.reset();
        Log::Error("io: xml parse of " + source + " failed at byte " + std::to_string(result.offset) + " (" +
                   result.description() + "); the document is left empty");
        return false;
    }
    return true;
}

bool XmlDocument::Save(const std::string& path) const { return Files::ReplaceAtomically(path, std::string_view(ToString())); }

std::string XmlDocument::ToString() const
{
    std::string text = Declaration;
    if (!m_impl) return text;
    StringWriter writer(text);
    // Declaration is already in the text, so pugixml is told not to write one of its own.
    m_impl->document.save(writer, Indent, pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return text;
}

XmlElement XmlDocument::Root() const
{
    if (!m_impl) return {};
    return XmlElement(m_impl->document.document_element().internal_object());
}

XmlElement XmlDocument::AppendRoot(std::string_view name)
{
    if (!m_impl) m_impl = std::make_unique<Impl>();
    if (m_impl->document.document_element()) {
        Log::Error("io: xml document already has the root <" + std::string(m_impl->document.document_element().name()) +
                   ">; a second root <" + std::string(name) + "> is not added");
        return {};
    }
    return XmlElement(m_impl->document.append_child(std::string(name).c_str()).internal_object());
}
