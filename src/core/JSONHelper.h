#pragma once
#include "engine/core/Math.h"
#include "src/core/DateText.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

// Converters between the game's collections and JSON trees (nlohmann's
// ordered trees, whose objects keep their fields in insertion order; callers
// Writers build a new tree; readers
// build a new collection. Dates are written and read in the one stored-date
// form (DateText); text that is no date reads as the minimum date, with a warning.
//
// Readers never fail their caller: a null node reads as an empty collection,
// and a node of another kind, or a number outside what the element can hold,
// is logged as an error and left out (a vector's field then reads 0).
class JSONHelper {
public:
    using JsonNode = nlohmann::ordered_json;

    static JsonNode ConvertToJSON(const std::vector<std::string>& list);             // array of strings
    static JsonNode ConvertToJSON(const std::map<std::string, bool>& dictionary);    // one bool field each
    static JsonNode ConvertToJSON(const std::map<std::string, int>& dictionary);     // the integer in decimal, as a string
    static JsonNode ConvertToJSON(const std::map<int, int>& dictionary);             // key and value in decimal
    static JsonNode ConvertToJSON(const std::map<std::string, DateTime>& dictionary);
    static JsonNode ConvertToJSON(const std::map<int, DateTime>& dictionary);
    static JsonNode ConvertToJSON(const std::vector<int>& list);                     // array of numbers
    static JsonNode ConvertToJSON(const std::vector<std::uint8_t>& list);            // numbers 0 to 255
    static JsonNode ConvertToJSON(Vector3 vector);                                   // fields "x", "y", "z"
    static JsonNode ConvertToJSON(Quaternion quaternion);                            // fields "x", "y", "z", "w"
    // Any other value: one string field per entry holding the value's text form.
    template <typename T>
    static JsonNode ConvertToJSON(const std::map<std::string, T>& dictionary);

    static std::vector<std::string> ConvertToStringList(const JsonNode& node);
    static std::map<std::string, bool> ConvertToBoolDictionary(const JsonNode& node);
    static std::map<int, int> ConvertToIntDictionary(const JsonNode& node);
    static std::map<std::string, std::string> ConvertToStrDictionary(const JsonNode& node);
    static std::map<std::string, DateTime> ConvertToStringDateTimeDictionary(const JsonNode& node);
    static std::map<int, DateTime> ConvertToIntDateTimeDictionary(const JsonNode& node);
    static std::vector<int> ConvertToIntList(const JsonNode& node);                  // each number truncated toward zero
    static std::vector<std::uint8_t> ConvertToByteList(const JsonNode& node);        // truncated, then its low 8 bits
    static Vector3 ConvertToVector3(const JsonNode& node);
    static Quaternion ConvertToQuaternion(const JsonNode& node);

    // A value's text form: strings as they are, numbers in their shortest form, dates in the stored form.
    static std::string TextForm(const std::string& value) { return value; }
    static std::string TextForm(const char* value) { return value; }
    static std::string TextForm(DateTime value) { return DateText::Format(value); }
    static std::string TextForm(bool value) { return value ? "True" : "False"; }
    template <typename T>
        requires std::is_arithmetic_v<T>
    static std::string TextForm(T value)
    {
        char digits[64];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        return std::string(digits, written.ptr);
    }
    template <typename T>
        requires requires(const T& value) { { value.ToString() } -> std::convertible_to<std::string>; }
    static std::string TextForm(const T& value)
    {
        return value.ToString();
    }

private:
    static JsonNode ObjectOfTexts(const std::map<std::string, std::string>& texts);
};

template <typename T>
JSONHelper::JsonNode JSONHelper::ConvertToJSON(const std::map<std::string, T>& dictionary)
{
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : dictionary) texts.emplace(key, TextForm(value));
    return ObjectOfTexts(texts);
}
