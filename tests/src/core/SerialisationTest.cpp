/*
 * Checks how saved data travels to text and back, and what happens to data that is damaged on the
 * way. A sample record goes through JSON text and parts of it through XML text, and each result is
 * compared with the values that were written. Damaged input is read while a LogCapture listens, so
 * a test can check both what was kept and what was reported. The later tests cover access to
 * members by name, where a type mismatch is refused, and a colour comparison that leaves alpha
 * out.
 */
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/io/Xml.h"
#include "engine/render/Color.h"
#include "src/core/DateText.h"
#include "src/core/Accessors.h"
#include "src/core/JSONHelper.h"
#include "src/core/MyColorComparer.h"
#include "src/core/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

using namespace Core::Serialization;
using JsonNode = JSONHelper::JsonNode;

namespace {

// A record shaped like a saved work: the picture's id, its painted cells, the
// palette bytes, counts per colour, when it was opened and finished, a few
// switches and the 3D camera.
struct WorkRecord {
    std::string imageId;
    std::vector<std::string> tags;
    std::vector<int> paintedCells;
    std::vector<std::uint8_t> palette;
    std::map<int, int> colourCounts;
    std::map<std::string, DateTime> dates;
    // Keyed by the day written as a number, year first: 20240229 is 29 February 2024.
    std::map<int, DateTime> dayOpened;
    std::map<std::string, bool> switches;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
};

// Builds a record from awkward values, so that a round trip which loses an edge case fails on some
// field. The values are compared exactly later, so a new one has to survive being written as text.
WorkRecord SampleWork()
{
    WorkRecord work;
    work.imageId = "cat_17";
    // An empty tag must stay in the list as an entry, and the last tag holds a character outside
    // ASCII.
    work.tags = {"animals", "", "über"};
    // 2147483647 is the largest 32-bit int, so a reader whose range check is off by one would drop
    // it.
    work.paintedCells = {0, 5, -3, 2147483647};
    work.palette = {0, 17, 255};
    // JSON object keys are strings, so the negative key -1 has to be written as text and parsed
    // back.
    work.colourCounts = {{3, 7}, {-1, 0}, {12, 400}};
    // A leap day one second short of the last second of its minute tests the date arithmetic. The
    // minimum date stands for a real stored value here, so it must be written and read like any
    // other and raise no warning.
    work.dates = {{"opened", DateTime::FromCivil(2024, 2, 29, 23, 59, 58)}, {"never", DateTime::MinValue()}};
    work.dayOpened = {{20240229, DateTime::FromCivil(2024, 2, 29)}};
    work.switches = {{"finished", true}, {"shared", false}};
    // 1e-7f would turn into 0 if the writer used a fixed number of decimals.
    work.cameraPosition = {1.5f, -2.25f, 1e-7f};
    work.cameraRotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    return work;
}

// Overload resolution picks the writer from each field's C++ type, so changing a field's type in
// WorkRecord also changes the shape stored under its name. The names used here must match those in
// WorkFromJsonText.
std::string WorkToJsonText(const WorkRecord& work)
{
    JsonNode node = JsonNode::object();
    node["id"] = work.imageId;
    node["tags"] = JSONHelper::ConvertToJSON(work.tags);
    node["cells"] = JSONHelper::ConvertToJSON(work.paintedCells);
    node["palette"] = JSONHelper::ConvertToJSON(work.palette);
    node["counts"] = JSONHelper::ConvertToJSON(work.colourCounts);
    node["dates"] = JSONHelper::ConvertToJSON(work.dates);
    node["days"] = JSONHelper::ConvertToJSON(work.dayOpened);
    node["switches"] = JSONHelper::ConvertToJSON(work.switches);
    node["camera"] = JSONHelper::ConvertToJSON(work.cameraPosition);
    node["rotation"] = JSONHelper::ConvertToJSON(work.cameraRotation);
    return node.dump();
}

// The readers carry the target type in their names because C++ cannot overload on the return type.
// A name absent from the text makes at() throw, and malformed text makes parse() throw, so both
// end the test instead of giving a partly filled record.
WorkRecord WorkFromJsonText(const std::string& text)
{
    const JsonNode node = JsonNode::parse(text);
    WorkRecord work;
    work.imageId = node.at("id").get<std::string>();
    // Each name is paired with the reader for the field's type. Dates keyed by text and dates
    // keyed by number have separate readers, since the second also has to turn each key back into
    // an int.
    work.tags = JSONHelper::ConvertToStringList(node.at("tags"));
    work.paintedCells = JSONHelper::ConvertToIntList(node.at("cells"));
    work.palette = JSONHelper::ConvertToByteList(node.at("palette"));
    work.colourCounts = JSONHelper::ConvertToIntDictionary(node.at("counts"));
    work.dates = JSONHelper::ConvertToStringDateTimeDictionary(node.at("dates"));
    work.dayOpened = JSONHelper::ConvertToIntDateTimeDictionary(node.at("days"));
    work.switches = JSONHelper::ConvertToBoolDictionary(node.at("switches"));
    work.cameraPosition = JSONHelper::ConvertToVector3(node.at("camera"));
    work.cameraRotation = JSONHelper::ConvertToQuaternion(node.at("rotation"));
    return work;
}

// The document's text without its line breaks and indentation.
std::string Compact(const std::string& text)
{
    std::string compact;
    // Set by a line break and cleared by the first character that is not a space, so spaces inside
    // a line are kept. "<a>\n  <b>x y</b>" becomes "<a><b>x y</b>". A text value that itself held
    // a line break would lose it, so the searched values must not contain one.
    bool lineStart = false;
    for (char c : text) {
        if (c == '\n') lineStart = true;
        else if (!(lineStart && c == ' ')) {
            lineStart = false;
            compact.push_back(c);
        }
    }
    return compact;
}

// Compares with exact equality and no tolerance, because a float written with enough digits comes
// back as the same float.
void ExpectSameVector(Vector3 a, Vector3 b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

}  // namespace

TEST(JSONHelper, ASavedWorkRecordComesBackWholeThroughJsonText)
{
    const WorkRecord written = SampleWork();
    // Declared before the conversion, so it hears both the writing and the reading; the last check
    // needs both to be silent.
    LogCapture log;
    const WorkRecord read = WorkFromJsonText(WorkToJsonText(written));

    EXPECT_EQ(read.imageId, written.imageId);
    EXPECT_EQ(read.tags, written.tags);
    EXPECT_EQ(read.paintedCells, written.paintedCells);
    EXPECT_EQ(read.palette, written.palette);
    EXPECT_EQ(read.colourCounts, written.colourCounts);
    EXPECT_EQ(read.dates, written.dates);
    EXPECT_EQ(read.dayOpened, written.dayOpened);
    EXPECT_EQ(read.switches, written.switches);
    ExpectSameVector(read.cameraPosition, written.cameraPosition);
    EXPECT_EQ(read.cameraRotation, written.cameraRotation);
    // The streamed message is evaluated when the check fails, which means there is at least one
    // line, so front() does not touch an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().second;
}

TEST(JSONHelper, WritersBuildTheDocumentedShapes)
{
    // The expected texts fix the stored format. Numbers in a dictionary are written as quoted
    // strings, while bools, list elements and vector fields stay plain JSON values. Changing a
    // writer here would change what existing saves have to look like.
    EXPECT_EQ(JSONHelper::ConvertToJSON(std::vector<std::string>{"a", "b"}).dump(), R"(["a","b"])");
    EXPECT_EQ(JSONHelper::ConvertToJSON(std::map<int, int>{{3, 7}}).dump(), R"({"3":"7"})");
    EXPECT_EQ(JSONHelper::ConvertToJSON(std::map<std::string, int>{{"n", -4}}).dump(), R"({"n":"-4"})");
    EXPECT_EQ(JSONHelper::ConvertToJSON(std::map<std::string, bool>{{"on", true}}).dump(), R"({"on":true})");
    // Bytes become an array of numbers, not a text, so 255 appears as 255 and not as a character.
    EXPECT_EQ(JSONHelper::ConvertToJSON(std::vector<std::uint8_t>{0, 255}).dump(), "[0,255]");
    EXPECT_EQ(JSONHelper::ConvertToJSON(std::map<std::string, double>{{"scale", 0.5}}).dump(), R"({"scale":"0.5"})");
    EXPECT_EQ(JSONHelper::ConvertToJSON(std::map<std::string, std::string>{{"s", "x y"}}).dump(), R"({"s":"x y"})");
    // Dates take the one stored form, the same in every region.
    EXPECT_EQ(JSONHelper::ConvertToJSON(std::map<int, DateTime>{{5, DateTime::FromCivil(2023, 1, 2, 3, 4, 5)}}).dump(),
              R"({"5":"01/02/2023 03:04:05"})");
    EXPECT_EQ(JSONHelper::ConvertToJSON(Vector3{1.0f, 2.0f, 3.0f}).dump(), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_EQ(JSONHelper::ConvertToJSON(Quaternion{0.0f, 0.0f, 0.0f, 1.0f}).dump(), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
}

TEST(JSONHelper, NumbersAreTruncatedTowardZeroAndBytesKeepTheirLowBits)
{
    // Fractions are cut and not rounded: 2.9 gives 2, and -2.9 gives -2 where rounding down would
    // give -3.
    EXPECT_EQ(JSONHelper::ConvertToIntList(JsonNode::parse("[2.9, -2.9, 0.0, 7]")), (std::vector<int>{2, -2, 0, 7}));
    // A byte keeps the value modulo 256: 257 is 256 + 1 and gives 1, and -1 gives 255. The
    // fraction goes first, so 1.99 gives 1.
    EXPECT_EQ(JSONHelper::ConvertToByteList(JsonNode::parse("[257, 255, 1.99, -1]")),
              (std::vector<std::uint8_t>{1, 255, 1, 255}));
}

TEST(JSONHelper, ANullNodeReadsAsAnEmptyCollectionWithoutAWord)
{
    LogCapture log;
    // A default-constructed node is JSON null. It counts as "nothing stored", unlike a node of
    // another kind, which is logged as an error.
    const JsonNode null;
    EXPECT_TRUE(JSONHelper::ConvertToStringList(null).empty());
    EXPECT_TRUE(JSONHelper::ConvertToBoolDictionary(null).empty());
    EXPECT_TRUE(JSONHelper::ConvertToIntDictionary(null).empty());
    EXPECT_TRUE(JSONHelper::ConvertToStrDictionary(null).empty());
    EXPECT_TRUE(JSONHelper::ConvertToStringDateTimeDictionary(null).empty());
    EXPECT_TRUE(JSONHelper::ConvertToIntDateTimeDictionary(null).empty());
    EXPECT_TRUE(JSONHelper::ConvertToIntList(null).empty());
    EXPECT_TRUE(JSONHelper::ConvertToByteList(null).empty());
    EXPECT_TRUE(log.Lines().empty());
}

// Each malformed element is logged as an error and left out; the good ones around it are kept.
TEST(JSONHelper, AnElementOfTheWrongKindOrOutOfRangeIsLoggedAndLeftOut)
{
    LogCapture log;
    EXPECT_EQ(JSONHelper::ConvertToStringList(JsonNode::parse(R"(["a", 3, null, "b"])")),
              (std::vector<std::string>{"a", "b"}));
    // The number and the null are the two rejects; the list closes up around them, so positions
    // after a reject shift.
    EXPECT_EQ(log.Count("json: string list element"), 2);

    // The capture adds up from its start, so it is emptied before each part; otherwise the counts
    // below would include earlier lines.
    log.Clear();
    // Six elements fail: the quoted "2", 3e10 and its negative, the largest signed and unsigned
    // 64-bit values, and true. The two 64-bit values matter because converting them to int without
    // a check first could wrap into a number that looks valid.
    EXPECT_EQ(JSONHelper::ConvertToIntList(JsonNode::parse(R"([1, "2", 3e10, -3e10, 9223372036854775807, 18446744073709551615, true, 4])")),
              (std::vector<int>{1, 4}));
    EXPECT_EQ(log.Count("json: int list element"), 6);
    EXPECT_TRUE(log.Contains("out of an int's range"));

    log.Clear();
    // A value may be a quoted number or a plain whole one, so "2" and 6 are both read. The five
    // rejects are the key "x", the value "y", a value beyond an int, 7.5, and the key " 8" with
    // its leading space. Note that 7.5 is refused here, although an int list would cut it to 7.
    EXPECT_EQ(JSONHelper::ConvertToIntDictionary(JsonNode::parse(R"({"1":"2", "x":"3", "4":"y", "5":"99999999999", "6":6, "7":7.5, " 8":"8"})")),
              (std::map<int, int>{{1, 2}, {6, 6}}));
    EXPECT_EQ(log.Count("json: int dictionary field"), 5);

    log.Clear();
    EXPECT_EQ(JSONHelper::ConvertToBoolDictionary(JsonNode::parse(R"({"a":true, "b":"true", "c":1})")),
              (std::map<std::string, bool>{{"a", true}}));
    EXPECT_EQ(JSONHelper::ConvertToStrDictionary(JsonNode::parse(R"({"a":"x", "b":2})")),
              (std::map<std::string, std::string>{{"a", "x"}}));
    // Two rejects from the bool dictionary, "true" as text and the number 1, and one from the
    // string dictionary make three. No conversion is tried between kinds.
    EXPECT_EQ(log.Count("json: "), 3);

    // Covers the lines captured since the last Clear, so it looks at the bool and string
    // dictionaries.
    for (const auto& [level, line] : log.Lines()) EXPECT_EQ(level, LogLevel::Error) << line;
}

TEST(JSONHelper, ACollectionReadFromANodeOfAnotherKindIsEmptyAndLogged)
{
    LogCapture log;
    EXPECT_TRUE(JSONHelper::ConvertToStringList(JsonNode::parse(R"({"a":"b"})")).empty());
    EXPECT_TRUE(JSONHelper::ConvertToIntDictionary(JsonNode::parse("[1, 2]")).empty());
    // A text made of digits is not taken for encoded bytes; a byte list has to be an array.
    EXPECT_TRUE(JSONHelper::ConvertToByteList(JsonNode::parse(R"("0102")")).empty());
    EXPECT_TRUE(JSONHelper::ConvertToBoolDictionary(JsonNode::parse("true")).empty());
    // One line for each of the four reads: the whole node is refused once, not element by element.
    EXPECT_EQ(log.Count("it reads as empty"), 4);
}

TEST(JSONHelper, AVectorWithAMissingOrBrokenFieldReadsZeroThereAndSaysSo)
{
    LogCapture log;
    // Each field is judged by itself: x is kept while the missing y and the quoted z become 0.
    // Quoted numbers are accepted in an int dictionary but not here.
    ExpectSameVector(JSONHelper::ConvertToVector3(JsonNode::parse(R"({"x":1, "z":"3"})")), {1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(log.Contains("field \"y\" is missing"));
    EXPECT_TRUE(log.Contains("field \"z\" is a string, not a number"));

    log.Clear();
    // 1e300 is a valid double but lies beyond the largest float, about 3.4e38. It reads as 0 and
    // not as infinity, which would spread through any later arithmetic.
    ExpectSameVector(JSONHelper::ConvertToVector3(JsonNode::parse(R"({"x":1e300, "y":-2, "z":0.5})")), {0.0f, -2.0f, 0.5f});
    EXPECT_TRUE(log.Contains("out of a float's range"));

    log.Clear();
    // The result is all zeros and not the identity, whose w would be 1. A caller that needs a
    // usable rotation has to check for this case.
    EXPECT_EQ(JSONHelper::ConvertToQuaternion(JsonNode::parse("[0, 0, 0, 1]")), (Quaternion{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(log.Contains("a quaternion was read from a node of kind array"));
}

TEST(JSONHelper, ADateInAnyOtherFormReadsAsTheMinimumDateWithAWarning)
{
    LogCapture log;
    // Two kinds of failure end differently. A text that is no valid date keeps its entry with the
    // minimum date, whereas a value that is not text is left out altogether, so four fields give
    // three entries.
    const auto dates = JSONHelper::ConvertToStringDateTimeDictionary(
        JsonNode::parse(R"({"good":"12/31/1999 23:59:59", "regional":"31.12.1999 23:59", "impossible":"02/30/2023 00:00:00", "kind":5})"));
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_EQ(dates.at("good"), DateTime::FromCivil(1999, 12, 31, 23, 59, 59));
    EXPECT_TRUE(dates.at("regional").IsMinValue());
    // The form is right but February has no 30th day, so the calendar is checked as well as the
    // pattern.
    EXPECT_TRUE(dates.at("impossible").IsMinValue());
    EXPECT_EQ(log.Count("which is no date of the form MM/dd/yyyy HH:mm:ss"), 2);
    EXPECT_TRUE(log.Contains("field \"kind\" is a number, not a string"));
}

TEST(SerializableDictionary, WritesOneItemPerEntryAndReadsItBack)
{
    // An empty value must come back as an empty string, and the last value holds characters that
    // XML has to escape.
    SerializableDictionary<int, std::string> written{{3, "seven"}, {-12, ""}, {40, "a <b> & \"c\""}};
    XmlDocument document;
    written.WriteXml(document.AppendRoot("names"));
    const std::string text = document.ToString();
    // Items come out in key order, not in the order given above, so -12 stands before 3. The
    // indentation is removed first to keep the check independent of layout.
    EXPECT_NE(Compact(text).find("<names><item><key>-12</key><value></value></item><item><key>3</key>"), std::string::npos)
        << text;

    // Reading goes through a second document parsed from the text, so the comparison covers
    // escaping and parsing and not just the tree in memory.
    XmlDocument reread;
    ASSERT_TRUE(reread.Parse(text));
    SerializableDictionary<int, std::string> read;
    EXPECT_TRUE(read.ReadXml(reread.Root()));
    EXPECT_EQ(read, written);
}

TEST(SerializableDictionary, AWorkRecordsDatesAndFiguresComeBackThroughXmlText)
{
    const WorkRecord work = SampleWork();
    SerializableDictionary<std::string, DateTime> dates(work.dates.begin(), work.dates.end());
    // 0.1 has no exact binary form and -1e-300 is far below a float's range, so an exact match
    // needs full double precision in the text.
    SerializableDictionary<std::string, double> figures{{"progress", 0.1}, {"zoom", -1e-300}};
    // The smallest 64-bit value has no positive counterpart, so a parser that reads the digits
    // first and then negates would overflow on it.
    SerializableDictionary<std::int64_t, bool> finished{{std::numeric_limits<std::int64_t>::min(), true}, {0, false}};

    XmlDocument document;
    // Three dictionaries share one document, each under its own child element, and are found again
    // by those names.
    XmlElement root = document.AppendRoot("work");
    dates.WriteXml(root.AppendChild("dates"));
    figures.WriteXml(root.AppendChild("figures"));
    finished.WriteXml(root.AppendChild("finished"));

    XmlDocument reread;
    ASSERT_TRUE(reread.Parse(document.ToString()));
    SerializableDictionary<std::string, DateTime> readDates;
    SerializableDictionary<std::string, double> readFigures;
    SerializableDictionary<std::int64_t, bool> readFinished;
    EXPECT_TRUE(readDates.ReadXml(reread.Root().Child("dates")));
    EXPECT_TRUE(readFigures.ReadXml(reread.Root().Child("figures")));
    EXPECT_TRUE(readFinished.ReadXml(reread.Root().Child("finished")));
    EXPECT_EQ(readDates, dates);
    EXPECT_EQ(readFigures, figures);
    EXPECT_EQ(readFinished, finished);
    // Checks the stored text itself. A writer and a reader that were wrong in the same way would
    // still pass the comparisons above.
    EXPECT_NE(document.ToString().find("<value>02/29/2024 23:59:58</value>"), std::string::npos);
}

TEST(SerializableDictionary, AnEmptyDictionaryWritesNoItemsAndAnEmptyElementAddsNothing)
{
    XmlDocument document;
    SerializableDictionary<std::string, int>().WriteXml(document.AppendRoot("empty"));
    EXPECT_TRUE(document.Root().Children().empty());

    XmlDocument reread;
    ASSERT_TRUE(reread.Parse("<empty/>"));
    // Starts with an entry to show that reading adds to the dictionary and does not clear it
    // first. A caller that wants just the stored entries has to begin with an empty one.
    SerializableDictionary<std::string, int> read{{"kept", 1}};
    // No items is a valid content, so the read still succeeds.
    EXPECT_TRUE(read.ReadXml(reread.Root()));
    EXPECT_EQ(read, (SerializableDictionary<std::string, int>{{"kept", 1}}));
}

// Replaces the three element names through virtual methods that writing and reading both consult.
// Text written under one set of names has to be read with the same set, since an element under
// another name is refused as an item.
struct RenamedTags : SerializableDictionary<std::string, int> {
    std::string ItemTagName() const override { return "entry"; }
    std::string KeyTagName() const override { return "name"; }
    std::string ValueTagName() const override { return "count"; }
};

TEST(SerializableDictionary, ASubclassNamesItsOwnTags)
{
    RenamedTags written;
    written["reds"] = 4;
    XmlDocument document;
    written.WriteXml(document.AppendRoot("counts"));
    EXPECT_NE(Compact(document.ToString()).find("<entry><name>reds</name><count>4</count></entry>"), std::string::npos);

    RenamedTags read;
    EXPECT_TRUE(read.ReadXml(document.Root()));
    EXPECT_EQ(read.at("reds"), 4);
}

// Every broken item is logged and left out; the good items around it are read.
TEST(SerializableDictionary, BrokenItemsAreLoggedAndLeftOut)
{
    // Each case puts one broken item between the good items 1 to 10 and 2 to 20. The second good
    // item proves that reading goes on after the fault, and the logged text tells which rule
    // refused the item.
    const struct {
        const char* item;
        const char* logged;
    } cases[] = {
        {"<other><key>9</key><value>9</value></other>", "an element <other> stands where an item belongs"},
        {"<item><value>9</value></item>", "an item has no <key>"},
        {"<item><key>9</key></item>", "an item has no <value>"},
        {"<item><key>nine</key><value>9</value></item>", "<key> holds \"nine\", which is no int"},
        {"<item><key>9</key><value>9.5</value></item>", "<value> holds \"9.5\", which is no int"},
        {"<item><key>9</key><value>99999999999</value></item>", "<value> holds \"99999999999\", which is no int"},
        {"<item><key></key><value>9</value></item>", "<key> holds \"\", which is no int"},
        {"<item><key>1</key><value>100</value></item>", "the key \"1\" is read twice; the first is kept"},
    };
    for (const auto& c : cases) {
        XmlDocument document;
        ASSERT_TRUE(document.Parse(std::string("<d><item><key>1</key><value>10</value></item>") + c.item +
                                   "<item><key>2</key><value>20</value></item></d>"));
        LogCapture log;
        SerializableDictionary<int, int> read;
        // False means that something was left out, not that nothing was read: the good items are
        // in the dictionary all the same.
        EXPECT_FALSE(read.ReadXml(document.Root())) << c.item;
        // In the last case the key 1 appears again with 100, and the 10 read first stays.
        EXPECT_EQ(read, (SerializableDictionary<int, int>{{1, 10}, {2, 20}})) << c.item;
        EXPECT_TRUE(log.Contains(c.logged)) << c.item;
        // One message for each broken item, so a single fault does not set off further reports.
        EXPECT_EQ(log.Count("dictionary xml: "), 1) << c.item;
    }
}

namespace {
// A record that keeps its progress private behind a getter and setter, and one figure read-only.
class PaintedWork {
public:
    std::string imageId;
    int paintedCells = 0;

    float Progress() const { return m_progress; }
    void SetProgress(float progress) { m_progress = progress; }
    int TotalCells() const { return m_total; }

    // A private member too, through the accessor the class itself hands out.
    static const Accessors<PaintedWork>& Members()
    {
        // Built on the first call and shared by all later ones, so the returned reference stays
        // valid. The registration order below is the order in which All() lists the members.
        // Because the lambdas are written inside the class, they may reach m_total, which code
        // outside could not.
        static const Accessors<PaintedWork> members =
            Accessors<PaintedWork>()
                .Field("imageId", &PaintedWork::imageId)
                .Field("paintedCells", &PaintedWork::paintedCells)
                .Property("Progress", &PaintedWork::Progress, &PaintedWork::SetProgress)
                .Property("TotalCells", &PaintedWork::TotalCells)
                .Property<int>({"m_total", [](const PaintedWork& w) { return w.m_total; },
                                [](PaintedWork& w, int total) { w.m_total = total; }});
        return members;
    }

private:
    float m_progress = 0.0f;
    int m_total = 100;
};
}  // namespace

TEST(Accessors, ReadAndWriteTheMemberTheyAreNamedFor)
{
    const Accessors<PaintedWork>& members = PaintedWork::Members();
    PaintedWork work;
    // The value must have exactly the member's type, hence the explicit std::string: a bare
    // literal would arrive as a const char* and be refused.
    EXPECT_TRUE(members.Find("imageId")->SetValue(work, std::string("cat_17")));
    EXPECT_TRUE(members.Find("paintedCells")->SetValue(work, 42));
    EXPECT_TRUE(members.Find("Progress")->SetValue(work, 0.25f));
    // Writes through the private accessor; TotalCells(), registered without a setter, then shows
    // the same 400.
    EXPECT_TRUE(members.Find("m_total")->SetValue(work, 400));

    EXPECT_EQ(work.imageId, "cat_17");
    EXPECT_EQ(work.paintedCells, 42);
    EXPECT_EQ(work.Progress(), 0.25f);
    EXPECT_EQ(work.TotalCells(), 400);

    std::vector<std::string> names;
    for (const auto& accessor : members.All()) names.push_back(accessor->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"imageId", "paintedCells", "Progress", "TotalCells", "m_total"}));
    EXPECT_EQ(std::any_cast<std::string>(members.Find("imageId")->GetValue(work)), "cat_17");
    EXPECT_EQ(std::any_cast<int>(members.Find("paintedCells")->GetValue(work)), 42);
    EXPECT_EQ(std::any_cast<float>(members.Find("Progress")->GetValue(work)), 0.25f);
    EXPECT_EQ(std::any_cast<int>(members.Find("TotalCells")->GetValue(work)), 400);
    // The type can be asked for without an object, so a caller can build a fitting value before it
    // calls SetValue.
    EXPECT_EQ(members.Find("Progress")->ValueType(), typeid(float));
}

TEST(Accessors, AValueOfAnotherTypeOrAReadOnlyMemberIsRefusedAndTheMemberKeepsItsValue)
{
    const Accessors<PaintedWork>& members = PaintedWork::Members();
    PaintedWork work;
    work.paintedCells = 5;
    LogCapture log;
    EXPECT_FALSE(members.Find("paintedCells")->SetValue(work, 5.0));        // a double for an int
    EXPECT_FALSE(members.Find("imageId")->SetValue(work, "a C string"));    // a const char* for a std::string
    // An empty std::any is refused like a wrong type; it does not reset the member to its default.
    EXPECT_FALSE(members.Find("Progress")->SetValue(work, std::any()));
    EXPECT_FALSE(members.Find("TotalCells")->SetValue(work, 7));            // no setter
    EXPECT_EQ(members.Find("progress"), nullptr);                           // names are matched exactly
    EXPECT_EQ(work.paintedCells, 5);
    EXPECT_EQ(work.imageId, "");
    EXPECT_EQ(work.Progress(), 0.0f);
    EXPECT_EQ(work.TotalCells(), 100);
    EXPECT_TRUE(log.Contains("member \"paintedCells\" is of type int, so a value of type double is refused"));
    EXPECT_TRUE(log.Contains("member \"Progress\" is of type float, so an empty value is refused"));
    EXPECT_TRUE(log.Contains("member \"TotalCells\" has no setter"));
    EXPECT_TRUE(log.Contains("no member is named \"progress\""));
    // Four refused writes and one failed lookup, each logged once.
    EXPECT_EQ(log.Count("serialization: "), 5);
}

TEST(MyColorComparer, ColoursDifferingOnlyInAlphaAreEqualAndShareAHash)
{
    const MyColorComparer comparer;
    EXPECT_TRUE(comparer.Equals({0.2f, 0.4f, 0.6f, 1.0f}, {0.2f, 0.4f, 0.6f, 0.0f}));
    // There is no tolerance: the two blues are neighbouring float values, and they still count as
    // different.
    EXPECT_FALSE(comparer.Equals({0.2f, 0.4f, 0.6f, 1.0f}, {0.2f, 0.4f, 0.6000001f, 1.0f}));
    EXPECT_FALSE(comparer.Equals({0.2f, 0.4f, 0.6f, 1.0f}, {0.3f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(comparer.GetHashCode(Color::red), comparer.GetHashCode(Color::clear));

    // The comparer is passed twice, once as the hash and once as the equality. An unordered set
    // needs both to ignore alpha; if just the equality did, two equal colours could land in
    // different buckets and both be kept.
    std::unordered_set<Color, MyColorComparer, MyColorComparer> seen;
    seen.insert({1.0f, 0.0f, 0.0f, 1.0f});
    seen.insert({1.0f, 0.0f, 0.0f, 0.5f});
    seen.insert({0.0f, 1.0f, 0.0f, 1.0f});
    // The two reds merge into one entry and green is the other.
    EXPECT_EQ(seen.size(), 2u);
}
