/*
 * Checks how labels turn the keys they hold into translated text and when their font is switched.
 * The fixture installs recording devices and a headless platform, loads a small document in German
 * and points the fonts list at a temporary path. The tests then build labels, attach the
 * components, step the platform and read back the text, font or width. Language, fonts list path
 * and devices are set through static calls, so they outlive a test unless TearDown puts the path
 * and devices back.
 */
#include "src/ui/localisation/CompositTranslatableText.h"
#include "src/ui/localisation/FontResources.h"
#include "src/ui/localisation/FontSwitcher.h"
#include "src/ui/localisation/LocalizationManager.h"
#include "src/ui/localisation/TranslatableText.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingSystemLanguage.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// "long" has no German text, which lets a test see the fallback to English. The "ü" in "today"
// makes upper-casing deal with more than ASCII.
constexpr const char* Document = R"(<doc>
  <TextPair><Key>play</Key><Value>
    <Text><Key>en-US</Key><Value>Play</Value></Text>
    <Text><Key>de-DE</Key><Value>Spielen</Value></Text>
  </Value></TextPair>
  <TextPair><Key>today</Key><Value>
    <Text><Key>en-US</Key><Value>today</Value></Text>
    <Text><Key>de-DE</Key><Value>grüne Wiese</Value></Text>
  </Value></TextPair>
  <TextPair><Key>long</Key><Value>
    <Text><Key>en-US</Key><Value>A much longer label than its key</Value></Text>
  </Value></TextPair>
</doc>)";

// A font file this machine has, for fonts lists that must name a real one.
std::string AnyFontFile()
{
    for (const std::string& candidate : Font::DefaultFontCandidates())
        if (std::filesystem::exists(candidate)) return candidate;
    // No candidate exists. Callers assert that the result is not empty before they rely on a font.
    return {};
}

class TranslatedLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // UseLanguage writes through m_devices, so the recorder has to exist before the language
        // is set.
        m_devices = std::make_unique<RecordingDevices>(Device::UseRecording());
        m_platform = std::make_unique<HeadlessPlatform>();
        UseLanguage("de-DE");
        // Only the path is set here. Tests that need an entry write the file themselves with
        // WriteFontsList.
        FontResources::SetListPath((m_dir / "fonts.list").string());
    }

    void TearDown() override
    {
        // The platform goes while the recording devices are still installed; m_devices itself
        // lives until the fixture is destroyed.
        m_platform.reset();
        FontResources::SetListPath({});
        Device::UseDesktop();
    }

    void UseLanguage(const std::string& tag)
    {
        // Init is given only the document, so the device language must be in place before it runs.
        // A test may call this again to load the same document for another language.
        m_devices->systemLanguage.SetLanguage(tag);
        LocalizationManager::Instance().Init(Document);
    }

    // A label as a template gives it: its text is the key.
    static Text* Label(const std::string& text)
    {
        GameObject* object = GameObject::Create("label");
        Text* label = object->AddComponent<Text>();
        label->SetText(text);
        return label;
    }

    // Uses the path SetUp gave to FontResources, so call it before a label looks for its font.
    void WriteFontsList(const std::string& text) { WriteTextFile(m_dir / "fonts.list", text); }

    HeadlessPlatform& Platform() { return *m_platform; }

private:
    // Declared first and therefore constructed first: log echo is already off when the other
    // members are set up.
    QuietLog m_log;
    TempDir m_dir;
    std::unique_ptr<RecordingDevices> m_devices;
    std::unique_ptr<HeadlessPlatform> m_platform;
};
}  // namespace

TEST_F(TranslatedLabels, LabelShowsTheTextOfItsKeyFromItsFirstFrame)
{
    const struct {
        const char* onTemplate;
        const char* shown;
    } cases[] = {
        {"play", "Spielen"},
        {"play\r\n", "Spielen"},       // a key typed with a line break
        {"no such key", "no such key"},
        {"", ""},                      // an unused label stays empty
        {"long", "A much longer label than its key"},   // English where German is missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onTemplate);
        Text* label = Label(c.onTemplate);
        // Added after the label has its text, because that text is the key to look up.
        label->GetGameObject().AddComponent<TranslatableText>();
        Platform().Step();
        EXPECT_EQ(label->GetText(), c.shown);
        // Unknown and empty keys must leave the label enabled too, not just those with a
        // translation.
        EXPECT_TRUE(label->IsEnabled());
    }
}

TEST_F(TranslatedLabels, OnlyATranslatedLabelReadsItsTextAsAKey)
{
    const struct {
        const char* how;
        bool translated;
        const char* text;
        const char* shown;
    } cases[] = {
        {"translated", true, "play", "Spielen"},
        {"plain", false, "play", "play"},   // a name or a number that happens to be a key
        {"translated, empty", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        RectTransform* rect = RectTransform::Create("label");
        const LabelStyle style{.fontSize = 40};
        // Both builders get the same style, so the builder alone decides: "play" becomes "Spielen"
        // through the first and stays "play" through the second.
        Text* label = c.translated ? TranslatedLabel::Add(*rect, c.text, style) : UiBuild::AddLabel(*rect, c.text, style);
        Platform().Step();
        EXPECT_EQ(label->GetText(), c.shown);
        EXPECT_FALSE(label->IsRaycastTarget());   // labels never take a button's touches
    }
}

TEST_F(TranslatedLabels, LabelWithoutAutoTranslateWaitsForTranslate)
{
    Text* label = Label("play");
    auto* translatable = label->GetGameObject().AddComponent<TranslatableText>();
    translatable->SetAutoTranslate(false);
    // Two frames, so that a translation arriving one frame late would be noticed as well.
    Platform().StepFrames(2);
    EXPECT_EQ(label->GetText(), "play");

    // Translate works within the call; no frame is stepped before the check.
    translatable->Translate();
    EXPECT_EQ(label->GetText(), "Spielen");
}

TEST_F(TranslatedLabels, FittedLabelTakesItsNewWidthAtOnce)
{
    // "long" has an English text, so the result here does not depend on the fallback.
    UseLanguage("en-US");
    Text* label = Label("long");
    GameObject& object = label->GetGameObject();
    auto* fitter = object.AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* translatable = object.AddComponent<TranslatableText>();
    // Keeps the key on the label through the frame, so keyWidth measures "long" itself.
    translatable->SetAutoTranslate(false);
    Platform().Step();
    const float keyWidth = label->GetPreferredWidth();
    // With a key width of zero, the comparison below would pass for any positive width.
    ASSERT_GT(keyWidth, 0.0f);

    translatable->Translate();   // no frame in between: the width is there for whatever is laid out next
    // The text has 32 characters against 4 in the key. Asking for three times the width, not
    // eight, leaves room for glyphs of different widths.
    EXPECT_GT(label->GetPreferredWidth(), keyWidth * 3.0f);
    // The fitter must have resized the rectangle too, not only the text's own measure.
    EXPECT_FLOAT_EQ(label->GetRectTransform().GetRect().width, label->GetPreferredWidth());
}

TEST_F(TranslatedLabels, CompositeLabelJoinsItsTranslatedKeys)
{
    const struct {
        const char* onTemplate;
        const char* format;
        bool upper;
        const char* shown;
    } cases[] = {
        {"x", "{0} {1}", false, "Spielen grüne Wiese"},
        {"x", "{1}: {0}!", true, "GRÜNE WIESE: SPIELEN!"},
        {"x", "{0} / {2}", false, "x"},     // a placeholder beyond the keys: the label keeps its text
        {"", "{0} {1}", false, ""},         // empty on the template: not used, stays empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Text* label = Label(c.onTemplate);
        auto* composite = label->GetGameObject().AddComponent<CompositTranslatableText>();
        // Placeholders count from this list: {0} is "play" and {1} is "today". With two keys, {2}
        // has nothing to stand for.
        composite->SetList({"play", "today"});
        composite->SetFormat(c.format);
        // Upper case covers the joined result: "grüne Wiese: Spielen!" becomes "GRÜNE WIESE:
        // SPIELEN!".
        composite->forceUpper = c.upper;
        Platform().Step();
        EXPECT_EQ(label->GetText(), c.shown);
        EXPECT_TRUE(label->IsEnabled());
    }
}

TEST_F(TranslatedLabels, FontSwitchesForLanguagesTheDefaultFontCannotWrite)
{
    const std::string fontFile = AnyFontFile();
    ASSERT_FALSE(fontFile.empty()) << "no font installed";
    // The first path does not exist, so the font loads only if the lookup goes on to the path
    // after the comma. The "#" line must be skipped.
    WriteFontsList("# test fonts\nMyriadPro-Regular-dynamic = /no/such/font.ttf, " + fontFile + "\n");

    const struct {
        const char* tag;
        bool switched;
    } cases[] = {
        {"ja-JP", true}, {"zh-CN", true}, {"zh-TW", true}, {"ko-KR", true}, {"ar-SA", true},
        {"th-TH", true}, {"vi-VN", true}, {"zh", false}, {"de-DE", false}, {"en-US", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Set before the label is built, so its first frame already runs in this language. A bare
        // "zh" keeps the default font, although "zh-CN" and "zh-TW" switch.
        UseLanguage(c.tag);
        Text* label = Label("play");
        GameObject& object = label->GetGameObject();
        object.AddComponent<FontSwitcher>();
        object.AddComponent<TranslatableText>();
        Platform().Step();
        const std::shared_ptr<Font> font = label->GetFont();
        ASSERT_TRUE(font);
        // Comparing with the flag checks both directions. A switched font carries the name of its
        // list entry, not that of the file behind it.
        EXPECT_EQ(font->name == "MyriadPro-Regular-dynamic", c.switched);
    }
}

TEST_F(TranslatedLabels, MissingFontLeavesTheDefaultFontAndIsLoggedOnce)
{
    // The list is readable but has no entry for the font Japanese asks for, so the lookup fails on
    // the name.
    WriteFontsList("RobotoCondensed-Regular = /no/such/font.ttf\n");
    QuietLog log;
    UseLanguage("ja-JP");
    // Three labels ask for the same font in three frames, yet the message may appear once only.
    for (int i = 0; i < 3; ++i) {
        Text* label = Label("play");
        label->GetGameObject().AddComponent<FontSwitcher>();
        Platform().Step();
        EXPECT_EQ(label->GetFont(), Font::Default());
    }
    EXPECT_EQ(log.Count("names no font \"MyriadPro-Regular-dynamic\""), 1);
}

TEST_F(TranslatedLabels, ChangeFontReplacesOnlyHelvetica)
{
    const std::string fontFile = AnyFontFile();
    ASSERT_FALSE(fontFile.empty()) << "no font installed";
    WriteFontsList("RobotoCondensed-Regular = " + fontFile + "\n");
    // The match ignores case and accepts further text after the word, as in "helvetica-neue" and
    // "HELVETICA Bold".
    const struct {
        const char* fontName;
        bool replaced;
    } cases[] = {{"helvetica-neue", true}, {"HELVETICA Bold", true}, {"DejaVuSans", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontName);
        std::shared_ptr<Font> templateFont = Font::Load({fontFile});
        ASSERT_TRUE(templateFont);
        // All cases load the same file, so the name given here is what decides whether the font is
        // replaced.
        templateFont->name = c.fontName;
        Text* label = Label("play");
        label->SetFont(templateFont);
        auto* switcher = label->GetGameObject().AddComponent<FontSwitcher>();
        Platform().Step();

        // Called directly, because German is not among the languages that switch fonts by
        // themselves.
        switcher->ChangeFont();
        EXPECT_EQ(label->GetFont()->name, c.replaced ? "RobotoCondensed-Regular" : c.fontName);
    }
}

TEST_F(TranslatedLabels, ShippedFontsListNamesBothFonts)
{
    // On a machine without fonts the lookups below would fail for that reason, not because of the
    // list.
    ASSERT_FALSE(AnyFontFile().empty()) << "no font installed";
    // Replaces the temporary path from SetUp. Building it from the source directory keeps the test
    // independent of the working directory.
    FontResources::SetListPath(
        (std::filesystem::path(MONDRAKE_SOURCE_DIR) / "assets" / "localisation" / "fonts.list").string());
    // The tests above expect these same names, so renaming an entry in the list shows up here.
    for (const char* name : {"MyriadPro-Regular-dynamic", "RobotoCondensed-Regular"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<Font> font = FontResources::Find(name);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, name);
    }
}
