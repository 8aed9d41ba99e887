#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

// A handle to an element of an XmlDocument, cheap to copy. It stays valid while
// its document lives and is not parsed again. A missing element (a default one,
// or Child of a name not there) is invalid and answers every query empty.
class XmlElement {
public:
    XmlElement() = default;
    bool IsValid() const { return m_node != nullptr; }
    bool operator==(const XmlElement&) const = default;

    std::string Name() const;
    std::optional<std::string> Attribute(std::string_view name) const;
    XmlElement Child(std::string_view name) const;                  // the first of that name
    std::vector<XmlElement> Children() const;                       // elements only, in document order
    std::vector<XmlElement> Children(std::string_view name) const;
    std::string Text() const;        // the first text child, "" when there is none
    std::string InnerText() const;   // all text inside, at any depth, joined in document order

    void SetAttribute(std::string_view name, std::string_view value);   // adds it or replaces its value
    void SetText(std::string_view text);                                // replaces the first text child
    XmlElement AppendChild(std::string_view name);
private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : m_node(node) {}
    pugi::xml_node_struct* m_node = nullptr;
};

// An XML document in memory, read from text or a file and written back as UTF-8
// text with an XML declaration. Whitespace-only text between elements is not kept.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content. On malformed text the error is logged and the document is left empty.
    bool Parse(std::string_view text);
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;   // replaced atomically
    std::string ToString() const;

    XmlElement Root() const;   // the document element; invalid when the document is empty
    // Creates the document element; a document holds only one, so a second is refused.
    XmlElement AppendRoot(std::string_view name);
private:
    bool ParseBuffer(const void* data, std::size_t size, const std::string& source);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
