/*
 * Checks how catalogue data becomes records and back: XML text is read through Serializer into an
 * ImagesInfo, saved to a file and read again, and spoilt variants of the same text are expected to
 * give no catalogue. Small builders make the XML, so a case differs from a valid document in one
 * place. A bad typed value refuses the whole document, while an entry whose Id or Url fails the
 * path checks is dropped alone. The PathChecks and ImageInfo tests need no folders and run without
 * the fixture.
 */
#include "src/data/ImageInfo.h"
#include "src/data/ImagesInfo.h"
#include "src/data/PathChecks.h"
#include "src/data/Serializer.h"
#include "tests/src/data/DataFixture.h"

#include <gtest/gtest.h>

#include <string>

using Serialization::Serializer;

namespace {
// The count is passed as text and written as given, so a test can state a number that disagrees
// with the entries or does not fit an int.
std::string Catalogue(const std::string& entries, const std::string& count = "2")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<ImagesInfo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "  <Version>3</Version>\n  <Count>" + count + "</Count>\n  <Images>\n" + entries + "  </Images>\n</ImagesInfo>\n";
}

// Nothing is escaped here: the arguments go into the XML as they are, so markup characters in them
// would change the document.
std::string Entry(const std::string& id, const std::string& url, const std::string& extra = "")
{
    return "    <ImageInfo><Id>" + id + "</Id><AccessStatus>Free</AccessStatus><Url>" + url +
           "</Url><Is3D>false</Is3D>" + extra + "</ImageInfo>\n";
}

// Changes the first match alone. The text must contain it: otherwise find gives npos and replace
// throws std::out_of_range, so a case can't quietly stay the valid document it started from.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

class CatalogueTest : public DataFixture {};
}  // namespace

TEST_F(CatalogueTest, DocumentReadsInOrderWithStatedCountAndWritesBackTheSame)
{
    // Count says 50 while two entries are listed: kept as stated, never recounted.
    const std::string text = Catalogue(
        "    <ImageInfo><Name>1001</Name><Id>gallery_2D_cat</Id><AccessStatus>Premium</AccessStatus>"
        "<Url>pictures/cat.png</Url><Is3D>false</Is3D><Source>gallery_2D</Source><Extra>skipped</Extra></ImageInfo>\n"
        "    <ImageInfo><Is3D>1</Is3D><Url>models/duck.png</Url><Id>gallery_3D_duck</Id><AccessStatus>Free</AccessStatus></ImageInfo>\n",
        "50");
    const std::optional<ImagesInfo> read = Serializer::LoadFromTextStream<ImagesInfo>(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Version, 3);
    EXPECT_EQ(read->Count, 50);
    ASSERT_EQ(read->Images().size(), 2u);
    const ImageInfo& cat = read->Images()[0];
    EXPECT_EQ(cat.GetName(), "1001");
    EXPECT_EQ(cat.GetAccessStatus(), AccessStatus::Premium);
    EXPECT_EQ(cat.GetSource(), "gallery_2D");
    // This entry lists its elements in another order than the first and writes the flag as 1, so
    // neither the order nor the word "true" may matter. Its missing Name and Source must read as
    // no value, not as empty text.
    const ImageInfo& duck = read->Images()[1];
    EXPECT_EQ(duck.GetId(), "gallery_3D_duck");
    EXPECT_TRUE(duck.GetIs3D());
    EXPECT_FALSE(duck.GetName().has_value());
    EXPECT_FALSE(duck.GetSource().has_value());

    const std::string path = (Downloads() / "images.xml").string();
    ASSERT_TRUE(Serializer::SaveToTextFile(path, *read));
    const std::string written = ReadTextFile(path);
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // text begins with the declaration.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", 0), 0u) << written;   // no byte-order mark either
    EXPECT_EQ(written.find("\r"), std::string::npos);
    EXPECT_EQ(written.find("<Extra>"), std::string::npos);
    // Absent texts are left out, not written empty.
    EXPECT_EQ(written.find("<Name />"), std::string::npos);
    EXPECT_EQ(written.find("<Source></Source>"), std::string::npos);

    const std::optional<ImagesInfo> again = Serializer::LoadFromTextFile<ImagesInfo>(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Version, 3);
    EXPECT_EQ(again->Count, 50);
    ASSERT_EQ(again->Images().size(), 2u);
    // Entries are compared with SameFields because == looks at the Id alone and would pass even if
    // the other fields were lost on the way.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(again->Images()[i].SameFields(read->Images()[i])) << i;
}

TEST_F(CatalogueTest, InvalidTypedValuesGiveNoCatalogueAtAll)
{
    // The count 4294967296 is 2 to the power 32: cut down to 32 bits it would turn into a
    // believable 0, so it has to be refused as out of range. The other values fail on their form,
    // as 3.5 does for a whole number.
    const struct { const char* name; std::string text; } cases[] = {
        {"not xml", "<ImagesInfo><Images>"},
        {"html page", "<html><body>Service unavailable</body></html>"},
        {"other root", "<?xml version=\"1.0\"?><Catalogue><Version>1</Version></Catalogue>"},
        {"bad version", Replaced(Catalogue(Entry("a", "a.png")), "<Version>3", "<Version>3.5")},
        {"count out of int", Catalogue(Entry("a", "a.png"), "4294967296")},
        {"bad access status", Replaced(Catalogue(Entry("a", "a.png")), ">Free<", ">Gold<")},
        {"bad is3d", Replaced(Catalogue(Entry("a", "a.png")), ">false<", ">yes<")},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the line counted below belongs to this case and not to
        // an earlier one.
        LogCapture log;
        EXPECT_FALSE(Serializer::LoadFromTextStream<ImagesInfo>(c.text));
        EXPECT_GT(log.Lines().size(), 0u);
    }
}

// A missing element differs from a bad one: the record keeps its initial value and the read
// succeeds. Count stays 0 although one entry is listed.
TEST_F(CatalogueTest, MissingTypedElementsKeepTheNewRecordValues)
{
    const std::optional<ImagesInfo> read =
        Serializer::LoadFromTextStream<ImagesInfo>("<ImagesInfo><Images><ImageInfo><Id>a</Id></ImageInfo></Images></ImagesInfo>");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Version, -1);
    EXPECT_EQ(read->Count, 0);
    ASSERT_EQ(read->Images().size(), 1u);
    EXPECT_EQ(read->Images()[0].GetAccessStatus(), AccessStatus::Free);
    EXPECT_FALSE(read->Images()[0].GetIs3D());
    EXPECT_FALSE(read->Images()[0].GetUrl().has_value());
}

TEST(PathChecks, NamesAndUrls)
{
    // The length limit is tested on both sides, 200 characters accepted and 201 refused. The
    // accented name is two UTF-8 bytes outside ASCII.
    const struct { std::string id; bool plain; } ids[] = {
        {"gallery_2D_cat", true}, {"a.b-c_9", true}, {"", false}, {".hidden", false}, {"..", false},
        {"a/b", false}, {"a\\b", false}, {"a b", false}, {"caf\xc3\xa9", false}, {"x:y", false},
        {std::string(200, 'a'), true}, {std::string(201, 'a'), false},
    };
    for (const auto& c : ids) EXPECT_EQ(PathChecks::IsPlainName(c.id), c.plain) << c.id;

    // Two dots are refused as a whole path segment, not inside a name such as dots..in.name.png. A
    // colon is refused in the first segment, where it would read as a scheme or drive, but
    // accepted in a later one. The explicit length 8 keeps the zero byte inside the string, which
    // would otherwise end at "cat".
    const struct { std::string url; bool safe; } urls[] = {
        {"pictures/cat.png", true}, {"cat.png", true}, {"a/b/c.png", true}, {"dots..in.name.png", true},
        {"", false}, {"/etc/passwd", false}, {"../secret.png", false}, {"pictures/../../x.png", false},
        {"pictures/..", false}, {"pictures\\cat.png", false}, {std::string("cat\0.png", 8), false},
        {"http://elsewhere/cat.png", false}, {"file:cat.png", false}, {"C:/cat.png", false}, {"a/b:c.png", true},
    };
    for (const auto& c : urls) EXPECT_EQ(PathChecks::IsSafeRelativeUrl(c.url), c.safe) << c.url;
}

// Of seven entries five are dropped: one without an Id, two with a bad Id and two with a bad Url.
// Each gives one log line, the rest keep their order, and Count stays at the stated 7.
TEST_F(CatalogueTest, EntriesThatCannotBecomePathsAreSkippedWithALogLine)
{
    const std::string text = Catalogue(Entry("ok_1", "pictures/one.png") +
                                       "    <ImageInfo><AccessStatus>Free</AccessStatus><Url>x.png</Url><Is3D>false</Is3D></ImageInfo>\n" +
                                       Entry("../../evil", "x.png") + Entry(".dot", "x.png") + Entry("bad_url", "/etc/passwd") +
                                       Entry("dotdot_url", "a/../../b.png") + Entry("ok_2", "pictures/two.png"),
                                       "7");
    LogCapture log;
    const std::optional<ImagesInfo> read = Serializer::LoadFromTextStream<ImagesInfo>(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Images().size(), 2u);
    EXPECT_EQ(read->Images()[0].GetId(), "ok_1");
    EXPECT_EQ(read->Images()[1].GetId(), "ok_2");
    EXPECT_EQ(read->Count, 7);
    EXPECT_EQ(log.Count("it is skipped"), 5);
    EXPECT_TRUE(log.Contains("has no Id"));
}

// Equal records must have equal hashes, so the hash may not depend on the Url or the 3D flag,
// which differ here. The Id comparison is case-sensitive.
TEST(ImageInfo, EqualityIsByIdOnly)
{
    ImageInfo a("cat");
    a.SetUrl("a.png");
    ImageInfo b("cat");
    b.SetUrl("b.png");
    b.SetIs3D(true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    ImageInfo c("Cat");
    c.SetUrl("a.png");
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.ToString(), "[ImageInfo: Id=cat, AccessStatus=Free, Url=a.png, Is3D=False]");
}

TEST(ImageInfo, KeyValueRecordAndRightSource)
{
    // Values may come as numbers or as text: the integer 7012 becomes the name "7012", and the
    // text "0" under Premium means Free. Leaving Premium out gives Premium instead, as the second
    // record shows.
    const ImageInfo fromRecord(std::map<std::string, ImageInfo::Value>{
        {"Name", std::int64_t{7012}}, {"ID", std::string("p1")}, {"Premium", std::string("0")},
        {"ImageUrl", std::string("p1.png")}, {"3d", std::string("true")}});
    EXPECT_EQ(fromRecord.GetName(), "7012");
    EXPECT_EQ(fromRecord.GetAccessStatus(), AccessStatus::Free);
    EXPECT_TRUE(fromRecord.GetIs3D());
    EXPECT_EQ(fromRecord.GetSource(), "gallery_3D");
    const ImageInfo premium(std::map<std::string, ImageInfo::Value>{{"ID", std::string("p2")}});
    EXPECT_EQ(premium.GetAccessStatus(), AccessStatus::Premium);
    EXPECT_EQ(premium.GetSource(), "gallery_2D");

    // An empty source falls back to the gallery matching the 3D flag, here gallery_2D; a source
    // that is set is returned unchanged.
    ImageInfo photo("p3", "");
    EXPECT_EQ(photo.GetRightSource(), "gallery_2D");
    ImageInfo camera("p4", "camera");
    EXPECT_EQ(camera.GetRightSource(), "camera");
}
