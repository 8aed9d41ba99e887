#pragma once
#include "engine/io/Xml.h"
#include "src/core/DateText.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// How one key or value is written into, and read back from, the text of an XML
// element. Strings are written as they are, numbers in their shortest exact
// form, bools as "true" or "false", dates in the one stored-date form. A reader
// answers nothing for text that is not a value of its type (or does not fit it).
template <typename T>
struct XmlValue;

template <>
struct XmlValue<std::string> {
    static void Write(XmlElement element, const std::string& value) { element.SetText(value); }
    static std::optional<std::string> Read(XmlElement element) { return element.Text(); }
};

template <>
struct XmlValue<bool> {
    static void Write(XmlElement element, bool value) { element.SetText(value ? "true" : "false"); }
    static std::optional<bool> Read(XmlElement element)
    {
        const std::string text = element.Text();
        if (text == "true") return true;
        if (text == "false") return false;
        return std::nullopt;
    }
};

template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct XmlValue<T> {
    static void Write(XmlElement element, T value)
    {
        char digits[64];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        element.SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    }
    static std::optional<T> Read(XmlElement element)
    {
        const std::string text = element.Text();
        T value{};
        const char* end = text.data() + text.size();
        const auto parsed = std::from_chars(text.data(), end, value);
        if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
        return value;
    }
};

template <>
struct XmlValue<DateTime> {
    static void Write(XmlElement element, DateTime value) { element.SetText(DateText::Format(value)); }
    static std::optional<DateTime> Read(XmlElement element) { return DateText::TryParse(element.Text()); }
};
