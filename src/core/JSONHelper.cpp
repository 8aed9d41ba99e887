/*
 * Converts lists, dictionaries, vectors and quaternions to JSON nodes and back. Writing is direct;
 * reading checks the node's kind first, then each element, and logs what it can't use instead of
 * failing the whole read. The small parsers at the top decide which texts and numbers count as an
 * int, a date or a float. Int dictionaries are written with their numbers as text, and the reader
 * takes both text and whole numbers.
 */
#include "src/core/JSONHelper.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace {
using JsonNode = JSONHelper::JsonNode;

std::string KindOf(const JsonNode& node)
{
    return node.type_name();   // "null", "object", "array", "string", "boolean", "number"
}

// A collection's node: true for the expected kind; null reads as empty without a word; any other kind is logged.
bool IsCollection(const JsonNode& node, JsonNode::value_t expected, std::string_view what)
{
    // Callers return their empty result on false, so a null node and a node of the wrong kind look
    // the same to them; only the log differs.
    if (node.type() == expected) return true;
    if (!node.is_null())
        Log::Error("json: a " + std::string(what) + " was read from a node of kind " + KindOf(node) +
                   "; it reads as empty");
    return false;
}

void LogSkipped(std::string_view what, const std::string& where, std::string_view problem)
{
    Log::Error("json: " + std::string(what) + " " + where + " " + std::string(problem) + "; it is left out");
}

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// The integer a decimal text spells, when all of it does and it fits an int.
std::optional<int> ParseDecimal(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "-5" is read, while "12a", " 7", "+7" and an empty text are
    // refused. "3000000000" is refused too, as out of an int's range.
    if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    return value;
}

// A number truncated toward zero, when it is one and the result fits an int.
std::optional<int> Truncated(const JsonNode& node)
{
    if (!node.is_number()) return std::nullopt;
    // is_number_integer is also true for unsigned numbers, so those are sent to the branch below.
    // Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the range
    // test.
    if (node.is_number_integer() && !node.is_number_unsigned()) {
        const auto value = node.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    }
    if (node.is_number_unsigned()) {
        const auto value = node.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(value);
    }
    // Truncating before the range test lets 2147483647.9 through as 2147483647, and -3.7 becomes
    // -3. The test must come before the cast, which is undefined for a double no int can hold.
    const double value = std::trunc(node.get<double>());
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// A decimal integer field of an int dictionary: a string spelling one, or a whole number.
std::optional<int> IntegerField(const JsonNode& node)
{
    if (node.is_string()) return ParseDecimal(node.get_ref<const std::string&>());
    if (!node.is_number()) return std::nullopt;
    // A fraction is refused here, although Truncated would accept it: 7.0 reads as 7, but 7.5
    // gives nothing.
    if (node.is_number_float() && std::trunc(node.get<double>()) != node.get<double>()) return std::nullopt;
    return Truncated(node);
}

DateTime DateOf(const std::string& text, const std::string& where)
{
    // An unreadable date still gives a value, so its entry stays in the dictionary. The log shows
    // at most 40 characters of the text.
    if (const std::optional<DateTime> date = DateText::TryParse(text)) return *date;
    Log::Warning("json: the date " + where + " reads \"" + text.substr(0, 40) + "\", which is no date of the form " +
                 DateText::Pattern + "; it reads as the minimum date");
    return DateTime::MinValue();
}

// A float field of a vector; 0 (logged) when it is missing, of another kind or too large for a float.
float FloatField(const JsonNode& node, const char* name, std::string_view what)
{
    // The callers have already made sure that the node is an object. A field that fails gives 0 by
    // itself, and the other fields keep their values.
    const auto found = node.find(name);
    if (found == node.end() || !found->is_number()) {
        LogSkipped(what, std::string("field \"") + name + "\"", found == node.end() ? "is missing" : "is a " + KindOf(*found) + ", not a number");
        return 0.0f;
    }
    const double value = found->get<double>();
    // The range is tested while the value is still a double, because narrowing one beyond a
    // float's range is undefined: 1e39 gives 0 and a log line.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        LogSkipped(what, std::string("field \"") + name + "\"", "is out of a float's range");
        return 0.0f;
    }
    return static_cast<float>(value);
}
}  // namespace

JsonNode JSONHelper::ConvertToJSON(const std::vector<std::string>& list)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null, which is
    // what a default node holds. The object writers start from object() for the same reason.
    JsonNode node = JsonNode::array();
    for (const std::string& item : list) node.push_back(item);
    return node;
}

JsonNode JSONHelper::ConvertToJSON(const std::map<std::string, bool>& dictionary)
{
    JsonNode node = JsonNode::object();
    for (const auto& [key, value] : dictionary) node[key] = value;
    return node;
}

JsonNode JSONHelper::ConvertToJSON(const std::map<std::string, int>& dictionary)
{
    JsonNode node = JsonNode::object();
    // The number goes in as text, so 5 is stored as "5". Code that reads this node must expect a
    // string.
    for (const auto& [key, value] : dictionary) node[key] = std::to_string(value);
    return node;
}

JsonNode JSONHelper::ConvertToJSON(const std::map<int, int>& dictionary)
{
    JsonNode node = JsonNode::object();
    // JSON object keys are strings, so the int key becomes decimal text, which ParseDecimal turns
    // back on reading: 3 -> 7 is stored as "3": "7".
    for (const auto& [key, value] : dictionary) node[std::to_string(key)] = std::to_string(value);
    return node;
}

JsonNode JSONHelper::ConvertToJSON(const std::map<std::string, DateTime>& dictionary)
{
    JsonNode node = JsonNode::object();
    for (const auto& [key, value] : dictionary) node[key] = DateText::Format(value);
    return node;
}

JsonNode JSONHelper::ConvertToJSON(const std::map<int, DateTime>& dictionary)
{
    std::map<std::string, std::string> texts;
    // Different ints spell different texts, so emplace never drops an entry here.
    for (const auto& [key, value] : dictionary) texts.emplace(std::to_string(key), DateText::Format(value));
    return ObjectOfTexts(texts);
}

JsonNode JSONHelper::ConvertToJSON(const std::vector<int>& list)
{
    JsonNode node = JsonNode::array();
    for (int item : list) node.push_back(item);
    return node;
}

JsonNode JSONHelper::ConvertToJSON(const std::vector<std::uint8_t>& list)
{
    JsonNode node = JsonNode::array();
    // Widened to int, each byte goes in as a plain number from 0 to 255, which ConvertToByteList
    // reads back unchanged.
    for (std::uint8_t item : list) node.push_back(static_cast<int>(item));
    return node;
}

JsonNode JSONHelper::ConvertToJSON(Vector3 vector)
{
    JsonNode node = JsonNode::object();
    // A NaN or infinite component stays as it is in the node, but nlohmann writes it out as null;
    // FloatField then logs that field and reads 0.
    node["x"] = vector.x;
    node["y"] = vector.y;
    node["z"] = vector.z;
    return node;
}

JsonNode JSONHelper::ConvertToJSON(Quaternion quaternion)
{
    JsonNode node = JsonNode::object();
    node["x"] = quaternion.x;
    node["y"] = quaternion.y;
    node["z"] = quaternion.z;
    node["w"] = quaternion.w;
    return node;
}

JsonNode JSONHelper::ObjectOfTexts(const std::map<std::string, std::string>& texts)
{
    JsonNode node = JsonNode::object();
    for (const auto& [key, text] : texts) node[key] = text;
    return node;
}

std::vector<std::string> JSONHelper::ConvertToStringList(const JsonNode& node)
{
    std::vector<std::string> list;
    if (!IsCollection(node, JsonNode::value_t::array, "string list")) return list;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const JsonNode& item = node[i];
        // A skipped element leaves no gap, so later ones move up: ["a", 1, "b"] reads as two
        // strings, with "b" at index 1.
        if (item.is_string()) list.push_back(item.get<std::string>());
        else LogSkipped("string list", "element " + std::to_string(i), "is a " + KindOf(item) + ", not a string");
    }
    return list;
}

std::map<std::string, bool> JSONHelper::ConvertToBoolDictionary(const JsonNode& node)
{
    std::map<std::string, bool> dictionary;
    if (!IsCollection(node, JsonNode::value_t::object, "bool dictionary")) return dictionary;
    for (const auto& [key, value] : node.items()) {
        // Only true and false count; neither 1 nor "true" is converted.
        if (value.is_boolean()) dictionary[key] = value.get<bool>();
        else LogSkipped("bool dictionary", "field " + Quoted(key), "is a " + KindOf(value) + ", not a bool");
    }
    return dictionary;
}

std::map<int, int> JSONHelper::ConvertToIntDictionary(const JsonNode& node)
{
    std::map<int, int> dictionary;
    if (!IsCollection(node, JsonNode::value_t::object, "int dictionary")) return dictionary;
    for (const auto& [key, value] : node.items()) {
        // Key and value are both parsed before either is judged, and a bad key is reported first,
        // so an entry gets one log line at the most. Keys "1" and "01" name the same int, and the
        // one visited later wins.
        const std::optional<int> number = ParseDecimal(key);
        const std::optional<int> field = IntegerField(value);
        if (!number) LogSkipped("int dictionary", "field " + Quoted(key), "is named by no integer an int holds");
        else if (!field) LogSkipped("int dictionary", "field " + Quoted(key), "holds no integer an int holds");
        else dictionary[*number] = *field;
    }
    return dictionary;
}

std::map<std::string, std::string> JSONHelper::ConvertToStrDictionary(const JsonNode& node)
{
    std::map<std::string, std::string> dictionary;
    if (!IsCollection(node, JsonNode::value_t::object, "string dictionary")) return dictionary;
    for (const auto& [key, value] : node.items()) {
        // Numbers and booleans are not turned into text; their fields are left out.
        if (value.is_string()) dictionary[key] = value.get<std::string>();
        else LogSkipped("string dictionary", "field " + Quoted(key), "is a " + KindOf(value) + ", not a string");
    }
    return dictionary;
}

std::map<std::string, DateTime> JSONHelper::ConvertToStringDateTimeDictionary(const JsonNode& node)
{
    std::map<std::string, DateTime> dictionary;
    if (!IsCollection(node, JsonNode::value_t::object, "date dictionary")) return dictionary;
    for (const auto& [key, value] : node.items()) {
        // The two failures end differently: a string that is no date keeps its key with the
        // minimum date, while a value that is no string loses the key.
        if (value.is_string()) dictionary[key] = DateOf(value.get<std::string>(), "of field " + Quoted(key));
        else LogSkipped("date dictionary", "field " + Quoted(key), "is a " + KindOf(value) + ", not a string");
    }
    return dictionary;
}

std::map<int, DateTime> JSONHelper::ConvertToIntDateTimeDictionary(const JsonNode& node)
{
    std::map<int, DateTime> dictionary;
    if (!IsCollection(node, JsonNode::value_t::object, "date dictionary")) return dictionary;
    for (const auto& [key, value] : node.items()) {
        const std::optional<int> number = ParseDecimal(key);
        // The kind is tested before get<std::string>, which throws on a node that holds no string.
        if (!number) LogSkipped("date dictionary", "field " + Quoted(key), "is named by no integer an int holds");
        else if (!value.is_string()) LogSkipped("date dictionary", "field " + Quoted(key), "is a " + KindOf(value) + ", not a string");
        else dictionary[*number] = DateOf(value.get<std::string>(), "of field " + Quoted(key));
    }
    return dictionary;
}

std::vector<int> JSONHelper::ConvertToIntList(const JsonNode& node)
{
    std::vector<int> list;
    if (!IsCollection(node, JsonNode::value_t::array, "int list")) return list;
    for (std::size_t i = 0; i < node.size(); ++i) {
        // The condition asks whether a value is present, not whether it is nonzero, so 0 is kept.
        // Fractions are cut off here, 2.9 to 2, unlike in the int dictionary.
        if (const std::optional<int> value = Truncated(node[i])) list.push_back(*value);
        else LogSkipped("int list", "element " + std::to_string(i), node[i].is_number() ? "is out of an int's range" : "is a " + KindOf(node[i]) + ", not a number");
    }
    return list;
}

std::vector<std::uint8_t> JSONHelper::ConvertToByteList(const JsonNode& node)
{
    std::vector<std::uint8_t> list;
    if (!IsCollection(node, JsonNode::value_t::array, "byte list")) return list;
    for (std::size_t i = 0; i < node.size(); ++i) {
        // Numbers outside 0 to 255 are kept by their low eight bits, not skipped: 300 becomes 44
        // and -1 becomes 255.
        if (const std::optional<int> value = Truncated(node[i])) list.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(*value) & 0xFFu));
        else LogSkipped("byte list", "element " + std::to_string(i), node[i].is_number() ? "is out of an int's range" : "is a " + KindOf(node[i]) + ", not a number");
    }
    return list;
}

Vector3 JSONHelper::ConvertToVector3(const JsonNode& node)
{
    // Unlike the collections, a vector read from null is logged as well.
    if (!node.is_object()) {
        Log::Error("json: a vector was read from a node of kind " + KindOf(node) + "; it reads as (0, 0, 0)");
        return {};
    }
    return {FloatField(node, "x", "vector"), FloatField(node, "y", "vector"), FloatField(node, "z", "vector")};
}

Quaternion JSONHelper::ConvertToQuaternion(const JsonNode& node)
{
    if (!node.is_object()) {
        Log::Error("json: a quaternion was read from a node of kind " + KindOf(node) + "; it reads as (0, 0, 0, 0)");
        // The zeros are spelled out, so the result doesn't depend on Quaternion's defaults. It is
        // not the identity rotation, whose w is 1.
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {FloatField(node, "x", "quaternion"), FloatField(node, "y", "quaternion"), FloatField(node, "z", "quaternion"),
            FloatField(node, "w", "quaternion")};
}
