/*
 * Checks XmlDocument and XmlElement: parsing text and files, walking elements, building a document
 * and writing it out again. Documents go through Parse or Load, or are built with AppendRoot and
 * AppendChild, and are then read through element handles starting at Root(). A lookup that finds
 * nothing gives an invalid element that can still be asked further questions. A failed parse or
 * load is logged and leaves an empty document, even where one was loaded before.
 */
#include "engine/io/Xml.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Reduces elements to their names in order, so that a list of children can be compared in one
// check.
std::vector<std::string> Names(const std::vector<XmlElement>& elements)
{
    std::vector<std::string> names;
    for (const XmlElement& element : elements) names.push_back(element.Name());
    return names;
}
}  // namespace

TEST(Xml, InnerTextJoinsAllTextOfMixedContent)
{
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<Value>Tap <b>the <i>bulb</i></b> to see &amp; colour<![CDATA[ <all>]]><br/>!</Value>"));
    const XmlElement value = document.Root();
    // InnerText goes through all levels in document order and includes CDATA with its leading
    // space, while tags such as <br/> add nothing. Text() gives just the "Tap " that stands before
    // the first child element.
    EXPECT_EQ(value.InnerText(), "Tap the bulb to see & colour <all>!");
    EXPECT_EQ(value.Text(), "Tap ");
    EXPECT_EQ(value.Child("b").InnerText(), "the bulb");
    EXPECT_EQ(value.Child("br").InnerText(), "");
}

TEST(Xml, ReadsAttributesAndChildrenOfACatalogue)
{
    XmlDocument document;
    ASSERT_TRUE(document.Parse(R"(<?xml version="1.0" encoding="utf-8"?>
<ImagesInfo Version="3" kind="">
  <!-- packaged copy -->
  <Count>2</Count>
  <Images>
    <ImageInfo><Name>Fox</Name><Id>fox_01</Id><Is3D>false</Is3D></ImageInfo>
    <Other/>
    <ImageInfo><Name>Owl</Name><Id>owl_02</Id><Is3D>true</Is3D></ImageInfo>
  </Images>
</ImagesInfo>)"));
    const XmlElement root = document.Root();
    EXPECT_EQ(root.Name(), "ImagesInfo");
    EXPECT_EQ(root.Attribute("Version"), "3");
    EXPECT_EQ(root.Attribute("kind"), "");
    // An attribute that is present but empty gives "", a missing one gives nullopt, so callers can
    // tell the two apart.
    EXPECT_EQ(root.Attribute("Missing"), std::nullopt);
    EXPECT_EQ(root.Child("Count").Text(), "2");
    EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"Count", "Images"})) << "elements only: no comment, no whitespace";

    const std::vector<XmlElement> images = root.Child("Images").Children("ImageInfo");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].Child("Id").Text(), "fox_01");
    EXPECT_EQ(images[1].Child("Name").Text(), "Owl");
    EXPECT_EQ(images[1].Child("Is3D").InnerText(), "true");
    // Child() returns the first match, and two handles to the same node compare equal.
    EXPECT_EQ(root.Child("Images").Child("ImageInfo"), images[0]);

    // Two failed lookups in a row: the second is made on an element that is already invalid. Long
    // chains of Child() calls therefore need just one check at the end.
    const XmlElement missing = root.Child("Nothing").Child("Deeper");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.Name(), "");
    EXPECT_EQ(missing.Text(), "");
    EXPECT_EQ(missing.InnerText(), "");
    EXPECT_EQ(missing.Attribute("Version"), std::nullopt);
    EXPECT_TRUE(missing.Children().empty());
}

TEST(Xml, BuiltDocumentRoundTripsThroughTextAndFile)
{
    XmlDocument document;
    XmlElement root = document.AppendRoot("ImagesInfo");
    root.SetAttribute("Version", "1");
    // Setting the same attribute again replaces it; the reread document must show "2", not a
    // duplicate.
    root.SetAttribute("Version", "2");
    root.AppendChild("Count").SetText("1");
    XmlElement image = root.AppendChild("Images").AppendChild("ImageInfo");
    // Holds the characters that XML has to escape, plus a two-byte UTF-8 letter, so that missing
    // or doubled escaping shows up after rereading.
    image.AppendChild("Name").SetText("Fish & <Chips> \"quoted\" \xC3\xA9");
    image.AppendChild("Url").SetText("pictures/fish.png");
    image.SetAttribute("note", "a \"b\" <c> & 'd'");

    const std::string text = document.ToString();
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ImagesInfo")) << text;

    XmlDocument reread;
    ASSERT_TRUE(reread.Parse(text));
    const XmlElement back = reread.Root().Child("Images").Child("ImageInfo");
    EXPECT_EQ(reread.Root().Attribute("Version"), "2");
    EXPECT_EQ(reread.Root().Child("Count").Text(), "1");
    EXPECT_EQ(back.Child("Name").Text(), "Fish & <Chips> \"quoted\" \xC3\xA9");
    EXPECT_EQ(back.Attribute("note"), "a \"b\" <c> & 'd'");

    TempDir dir;
    const std::string path = (dir / "images.xml").string();
    ASSERT_TRUE(document.Save(path));
    XmlDocument loaded;
    ASSERT_TRUE(loaded.Load(path));
    // Writing the loaded document gives the same text again, so indentation and declaration don't
    // pile up with each save.
    EXPECT_EQ(loaded.ToString(), text);
}

TEST(Xml, MixedContentSurvivesARoundTrip)
{
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<a>one <b>two</b> three<c><d>four</d></c></a>"));
    XmlDocument reread;
    ASSERT_TRUE(reread.Parse(document.ToString()));
    // "one " + "two" + " three" + "four": no space comes before "four" because the source has
    // none. Line breaks added by the writer would show up here as extra text.
    EXPECT_EQ(document.Root().InnerText(), "one two threefour");
    EXPECT_EQ(reread.Root().InnerText(), "one two threefour") << "indenting adds no text inside mixed content";
}

TEST(Xml, ByteOrderMarksAreRead)
{
    XmlDocument utf8;
    ASSERT_TRUE(utf8.Parse("\xEF\xBB\xBF<TextPair><Key>ok</Key></TextPair>"));
    EXPECT_EQ(utf8.Root().Child("Key").Text(), "ok");

    static const char littleEndian[] = "\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0";
    // The length is given because the text is full of zero bytes. Subtracting 1 drops only the
    // literal's own terminator; the written-out last \0 is the second half of '>' and must stay.
    // The letter E9 00 becomes C3 A9 in UTF-8.
    const std::string utf16(littleEndian, sizeof littleEndian - 1);
    XmlDocument wide;
    ASSERT_TRUE(wide.Parse(utf16));
    EXPECT_EQ(wide.Root().Text(), "\xC3\xA9");
}

TEST(Xml, MalformedTextIsLoggedAndLeavesTheDocumentEmpty)
{
    const char* cases[] = {"", "   ", "plain words", "<a>", "<a></b>", "<a><b></a>", "<?xml version=\"1.0\"?>", "<a x=\"1></a>"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        XmlDocument document;
        // Fills the document first, so an invalid root afterwards proves that the failed parse
        // removed the old content rather than finding none.
        ASSERT_TRUE(document.Parse("<old/>"));
        QuietLog log;
        EXPECT_FALSE(document.Parse(text));
        EXPECT_FALSE(document.Root().IsValid());
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("io: xml parse of text of"));
    }
}

TEST(Xml, AMissingFileIsLoggedAndLeavesTheDocumentEmpty)
{
    TempDir dir;
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<old/>"));
    QuietLog log;
    EXPECT_FALSE(document.Load((dir / "none.xml").string()));
    EXPECT_FALSE(document.Root().IsValid());
    EXPECT_TRUE(log.Contains("none.xml"));
}

TEST(Xml, ASecondRootIsRefused)
{
    XmlDocument document;
    EXPECT_TRUE(document.AppendRoot("First").IsValid());
    // Created after the first root, so the single error counted below belongs to the refused
    // second one.
    QuietLog log;
    EXPECT_FALSE(document.AppendRoot("Second").IsValid());
    EXPECT_EQ(document.Root().Name(), "First");
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(Xml, DeeplyNestedTextIsCollected)
{
    // Deep enough that collecting text with one nested call per level could exhaust the stack.
    // With one 'x' per level, the expected result is 20,000 of them.
    constexpr int Depth = 20000;
    std::string text;
    for (int i = 0; i < Depth; ++i) text += "<n>x";
    for (int i = 0; i < Depth; ++i) text += "</n>";
    XmlDocument document;
    ASSERT_TRUE(document.Parse(text));
    EXPECT_EQ(document.Root().InnerText(), std::string(Depth, 'x'));
}
