#pragma once
#include "engine/core/Log.h"
#include "engine/io/Xml.h"
#include "src/core/TypeName.h"
#include "src/core/XmlValue.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>

// A dictionary that writes itself into an XML element and reads itself back:
// one item element per entry, holding a key element and a value element whose
// text XmlValue writes. The caller makes the dictionary's own element around
// it. A subclass may rename the three tags.
//
//   <scores><item><key>3</key><value>7</value></item></scores>
//
// Reading never throws: an element that is no item, an item without its key or
// value, text that is no key or value of the dictionary's types, or a key read
// twice is logged and left out, the rest are read, and ReadXml answers false.
template <typename TKey, typename TValue>
class SerializableDictionary : public std::map<TKey, TValue> {
public:
    using std::map<TKey, TValue>::map;
    virtual ~SerializableDictionary() = default;

    virtual std::string ItemTagName() const { return "item"; }
    virtual std::string KeyTagName() const { return "key"; }
    virtual std::string ValueTagName() const { return "value"; }

    // Nothing describes the document's shape beyond the tags themselves.
    static std::nullptr_t GetSchema() { return nullptr; }

    void WriteXml(XmlElement dictionaryElement) const
    {
        for (const auto& [key, value] : *this) WriteItem(dictionaryElement, key, value);
    }

    // Adds the items of dictionaryElement; an empty element adds nothing.
    bool ReadXml(XmlElement dictionaryElement)
    {
        bool whole = true;
        for (const XmlElement& item : dictionaryElement.Children()) whole = ReadItem(item) && whole;
        return whole;
    }

    void WriteItem(XmlElement dictionaryElement, const TKey& key, const TValue& value) const
    {
        XmlElement item = dictionaryElement.AppendChild(ItemTagName());
        WriteKey(item, key);
        WriteValue(item, value);
    }
    void WriteKey(XmlElement item, const TKey& key) const { XmlValue<TKey>::Write(item.AppendChild(KeyTagName()), key); }
    void WriteValue(XmlElement item, const TValue& value) const
    {
        XmlValue<TValue>::Write(item.AppendChild(ValueTagName()), value);
    }

    bool ReadItem(XmlElement item)
    {
        if (item.Name() != ItemTagName()) return Refuse("an element <" + item.Name() + "> stands where an item belongs");
        const std::optional<TKey> key = ReadKey(item);
        if (!key) return false;
        const std::optional<TValue> value = ReadValue(item);
        if (!value) return false;
        if (!this->emplace(*key, *value).second)
            return Refuse("the key \"" + item.Child(KeyTagName()).Text() + "\" is read twice; the first is kept");
        return true;
    }
    std::optional<TKey> ReadKey(XmlElement item) const { return ReadPart<TKey>(item, KeyTagName()); }
    std::optional<TValue> ReadValue(XmlElement item) const { return ReadPart<TValue>(item, ValueTagName()); }

private:
    template <typename T>
    std::optional<T> ReadPart(XmlElement item, const std::string& tag) const
    {
        const XmlElement part = item.Child(tag);
        if (!part.IsValid()) {
            Refuse("an item has no <" + tag + ">");
            return std::nullopt;
        }
        std::optional<T> value = XmlValue<T>::Read(part);
        if (!value) Refuse("<" + tag + "> holds \"" + part.Text().substr(0, 40) + "\", which is no " + FullTypeName<T>());
        return value;
    }

    static bool Refuse(const std::string& why)
    {
        Log::Error("dictionary xml: " + why + "; that item is left out");
        return false;
    }
};
