#include "src/ui/localisation/LocalizationManager.h"

#include "engine/device/Device.h"
#include "engine/device/RecordingSystemLanguage.h"
#include "src/services/SystemToolsWrapper.h"
#include "src/ui/localisation/DeviceLanguage.h"
#include "src/ui/localisation/NewLockitInfo.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// One pair per behaviour of the lookup; locales stand in the order the cases need.
constexpr const char* LookupDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<Anything>
  <TextPair><Key>greeting</Key><Value>
    <Text><Key>en-US</Key><Value>Hello</Value></Text>
    <Text><Key>de-DE</Key><Value>Hallo</Value></Text>
    <Text><Key>fr-FR</Key><Value>Bonjour</Value></Text>
    <Text><Key>pt-BR</Key><Value>Olá</Value></Text>
    <Text><Key>zh-TW</Key><Value>traditional</Value></Text>
    <Text><Key>zh-CN</Key><Value>simplified</Value></Text>
    <Text><Key>fil-PH</Key><Value>Kumusta</Value></Text>
  </Value></TextPair>
  <TextPair><Key>skip_empty</Key><Value>
    <Text><Key>en-US</Key><Value>English</Value></Text>
    <Text><Key>sr-Cyrl-RS</Key><Value>Cyrillic</Value></Text>
    <Text><Key>sr-Latn-RS</Key><Value></Value></Text>
    <Text><Key>sr-Latn-BA</Key><Value>Latin</Value></Text>
  </Value></TextPair>
  <TextPair><Key>no_fallback</Key><Value>
    <Text><Key>de-DE</Key><Value>nur Deutsch</Value></Text>
    <Text><Key>en-US</Key><Value></Value></Text>
  </Value></TextPair>
  <TextPair><Key>arabic</Key><Value>
    <Text><Key>en-US</Key><Value>[[[&gt;b&lt;Hi&gt;/b&lt;]]] //:https</Value></Text>
    <Text><Key>ar-SA</Key><Value>[[[saudi]]]</Value></Text>
    <Text><Key>ar</Key><Value>[[[&gt;/b&lt;bold&gt;b&lt; //:httpsexample.com]]]</Value></Text>
  </Value></TextPair>
  <TextPair><Key>arabic_only</Key><Value>
    <Text><Key>en-US</Key><Value>English</Value></Text>
    <Text><Key>ar</Key><Value>[[[only ar]]]</Value></Text>
  </Value></TextPair>
</Anything>)";

constexpr std::string_view Blanks = " \t\r\n";

struct LookupCase {
    const char* key;
    const char* locale;
    const char* expected;
};

// The device language and the table live for the whole run; every test sets both.
class Localisation : public ::testing::Test {
protected:
    void SetUp() override { m_devices = std::make_unique<RecordingDevices>(Device::UseRecording()); }
    void TearDown() override { Device::UseDesktop(); }

    LocalizationManager& InitWith(const std::string& document, const std::string& deviceTag)
    {
        m_devices->systemLanguage.SetLanguage(deviceTag);
        LocalizationManager::Instance().Init(document);
        return LocalizationManager::Instance();
    }

private:
    std::unique_ptr<RecordingDevices> m_devices;
};
}  // namespace

TEST(NewLockitInfo, LookupFallsBackThroughShorterLocalesThenEnglishThenTheKey)
{
    const LookupCase cases[] = {
        {"greeting", "de-DE", "Hallo"},            // exact
        {"greeting", "pt_BR", "Olá"},              // an underscore counts as a hyphen
        {"greeting", "fr-CA", "Bonjour"},          // fr-CA -> fr, and fr-FR begins with fr
        {"greeting", "zh-HK", "traditional"},      // zh takes the first zh-* in the pair
        {"greeting", "fil", "Hello"},              // three letters are never shortened
        {"greeting", "deAT", "Hallo"},             // four letters without a hyphen -> "de"
        {"greeting", "it-IT", "Hello"},            // no Italian: English
        {"greeting", "", "Hello"},
        {"skip_empty", "sr-Latn-ME", "Cyrillic"},  // sr-Latn finds the empty sr-Latn-RS, not sr-Latn-BA; sr goes on
        {"skip_empty", "sr-Latn-RS", "Cyrillic"},  // an empty exact text is skipped the same way
        {"no_fallback", "fr-FR", "no_fallback"},   // an empty English text is missing as well
        {"no_fallback", "de-CH", "nur Deutsch"},
        {"unknown_key", "de-DE", "unknown_key"},
    };
    NewLockitInfo table;
    QuietLog log;
    ASSERT_TRUE(table.Build(LookupDocument));
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + c.locale);
        EXPECT_EQ(table.Item(c.key, c.locale), c.expected);
    }
}

TEST(NewLockitInfo, ArabicCleanUpOnlyForTheLocaleAr)
{
    const LookupCase cases[] = {
        {"arabic", "ar-SA", "[[[saudi]]]"},                       // exact locale other than "ar": as stored
        {"arabic", "ar", "<b>bold</b> https://example.com"},     // exactly "ar": cleaned
        {"arabic", "ar-EG", "saudi"},          // shortened to "ar", ar-SA comes first and is cleaned
        {"arabic_only", "ar-SA", "only ar"},   // only "ar" in the pair: its text, cleaned
        {"arabic", "de-DE", "[[[>b<Hi>/b<]]] //:https"},         // the English fall-back is never cleaned
    };
    NewLockitInfo table;
    QuietLog log;
    ASSERT_TRUE(table.Build(LookupDocument));
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(table.Item(c.key, c.locale), c.expected);
    }
}

TEST(NewLockitInfo, RepeatedKeysAndLocalesFollowTheDocument)
{
    NewLockitInfo table;
    QuietLog log;
    ASSERT_TRUE(table.Build(R"(<r>
      <TextPair><Key>twice</Key><Value>
        <Text><Key>en-US</Key><Value>first English</Value></Text>
        <Text><Key>de-DE</Key><Value>erstes Deutsch</Value></Text>
      </Value></TextPair>
      <TextPair><Key>twice</Key><Value>
        <Text><Key>fr-FR</Key><Value>français</Value></Text>
      </Value></TextPair>
      <TextPair><Key>order</Key><Value>
        <Text><Key>de-AT</Key><Value>early</Value></Text>
        <Text><Key>de-DE</Key><Value>Deutschland</Value></Text>
        <Text><Key>de-AT</Key><Value>late</Value></Text>
      </Value></TextPair>
    </r>)"));

    // The later pair replaces the earlier one whole: no English or German survives.
    EXPECT_EQ(table.Item("twice", "de-DE"), "twice");
    EXPECT_EQ(table.Item("twice", "fr-BE"), "français");
    // de-AT keeps its first place, so "de" still finds it first, with its later text.
    EXPECT_EQ(table.Item("order", "de-CH"), "late");
    ASSERT_NE(table.Texts("order"), nullptr);
    EXPECT_EQ(table.Texts("order")->size(), 2u);
}

TEST(NewLockitInfo, PairsStandAtAnyDepthAndIncompleteOnesAreSkipped)
{
    NewLockitInfo table;
    QuietLog log;
    ASSERT_TRUE(table.Build(R"(<Book>
        <TextPair><Key>grouped</Key><Value>
          <Text><Key>en-US</Key><Value>top</Value></Text>
          <Group><Text><Key>de-DE</Key><Value>tief</Value></Text></Group>
        </Value></TextPair>
        <Section><Deeper>
          <TextPair><Key>nested</Key><Value><Text><Key>en-US</Key><Value>deep</Value></Text></Value></TextPair>
        </Deeper></Section>
        <TextPair><Value><Text><Key>en-US</Key><Value>no key of its own</Value></Text></Value></TextPair>
        <TextPair><Key>no_value</Key></TextPair>
        <TextPair><Key>half</Key><Value>
          <Text><Key>en-US</Key></Text>
          <Text><Value>no locale</Value></Text>
          <Text><Key>de-DE</Key><Value>ganz</Value></Text>
        </Value></TextPair>
      </Book>)"));

    EXPECT_EQ(table.Item("grouped", "de-DE"), "tief");
    EXPECT_EQ(table.Item("nested", "de-DE"), "deep");
    EXPECT_EQ(table.Item("half", "de-DE"), "ganz");
    EXPECT_EQ(table.Texts("half")->size(), 1u);
    // A pair without its own Key does not borrow the locale name "en-US" as its key.
    EXPECT_FALSE(table.HasKey("en-US"));
    EXPECT_FALSE(table.HasKey("no_value"));
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"grouped", "half", "nested"}));
    EXPECT_EQ(log.Count("has no Key; it is skipped"), 2);
    EXPECT_EQ(log.Count("has no Value; it is skipped"), 2);
}

TEST_F(Localisation, GetStringTrimsLineBreaksButKeepsSpacesAndTabs)
{
    QuietLog log;
    LocalizationManager& manager = InitWith(
        "<doc><TextPair><Key>padded</Key><Value><Text><Key>en-US</Key><Value>\r\n\t Tap here \r\n\n</Value></Text>"
        "</Value></TextPair>"
        "<TextPair><Key>\nwrapped\n</Key><Value><Text><Key>en-US</Key><Value>found</Value></Text></Value></TextPair>"
        "</doc>",
        "en-US");

    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"padded", "\t Tap here "},
        {"padded\n", "\t Tap here "},     // a key with a trailing line break finds the bare key
        {"\r\npadded\r\n", "\t Tap here "},
        {" padded", " padded"},           // spaces are part of the key
        {"missing\r\n", "missing"},       // a missing key comes back trimmed
        {"", ""},                         // the empty title of one-button dialogs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(manager.GetString(c.key), c.expected);
    }
    // The stored key keeps its line breaks, so the bare key does not reach it.
    EXPECT_EQ(manager.GetString("wrapped"), "wrapped");
}

TEST_F(Localisation, InitTakesTheDeviceLocaleAndLanguage)
{
    QuietLog log;
    LocalizationManager& manager = InitWith(LookupDocument, "pt_BR");
    EXPECT_EQ(manager.GetCurrentLocale(), "pt_BR");
    EXPECT_EQ(manager.GetCurrentLanguage(), DeviceLanguage::Portuguese);
    EXPECT_EQ(manager.GetString("greeting"), "Olá");

    InitWith(LookupDocument, "zh-TW");
    EXPECT_EQ(manager.GetCurrentLanguage(), DeviceLanguage::ChineseTraditional);
    EXPECT_EQ(manager.GetString("greeting"), "traditional");
}

TEST_F(Localisation, TheTableTakesTheLocaleTheSystemToolsReport)
{
    QuietLog log;
    // A device that says nothing reads as "en-US" in both.
    for (const char* tag : {"pt_BR", "de-DE", "en", ""}) {
        SCOPED_TRACE(tag);
        LocalizationManager& manager = InitWith(LookupDocument, tag);
        EXPECT_EQ(manager.GetCurrentLocale(), SystemToolsWrapper::GetLocale());
    }
    EXPECT_EQ(LocalizationManager::Instance().GetCurrentLocale(), "en-US");
}

TEST_F(Localisation, MalformedDocumentLogsAndLeavesAnEmptyTable)
{
    const char* documents[] = {
        "",
        "<doc><TextPair><Key>greeting</Key><Value><Text><Key>en-US</Key><Value>Hello</Value></Text>",  // cut short
        "not xml at all",
        "\x89PNG\r\n\x1a\n",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        QuietLog log;
        InitWith(LookupDocument, "de-DE");
        ASSERT_EQ(LocalizationManager::Instance().GetString("greeting"), "Hallo");

        LocalizationManager& manager = InitWith(document, "de-DE");
        EXPECT_TRUE(manager.GetTable().Keys().empty());   // nothing of the earlier table is left
        EXPECT_EQ(manager.GetString("greeting"), "greeting");
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("localisation: the localisation document is not well-formed XML"));
    }
}

TEST(DeviceLanguage, TagsNameTheirLanguage)
{
    const struct {
        const char* tag;
        DeviceLanguage language;
    } cases[] = {
        {"en-US", DeviceLanguage::English},
        {"de_DE", DeviceLanguage::German},
        {"ar-SA", DeviceLanguage::Arabic},
        {"ja", DeviceLanguage::Japanese},
        {"ko-KR", DeviceLanguage::Korean},
        {"th-TH", DeviceLanguage::Thai},
        {"vi-VN", DeviceLanguage::Vietnamese},
        {"zh", DeviceLanguage::Chinese},
        {"zh-CN", DeviceLanguage::ChineseSimplified},
        {"zh-TW", DeviceLanguage::ChineseTraditional},
        {"zh-HK", DeviceLanguage::ChineseTraditional},
        {"zh-Hans-HK", DeviceLanguage::ChineseSimplified},   // the script wins over the region
        {"zh-Hant", DeviceLanguage::ChineseTraditional},
        {"PT-br", DeviceLanguage::Portuguese},
        {"nb-NO", DeviceLanguage::Norwegian},
        {"xx-YY", DeviceLanguage::Unknown},
        {"", DeviceLanguage::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(DeviceLanguageFromTag(c.tag), c.language);
    }
}

// The document that ships with the game, read from the source tree.
TEST_F(Localisation, ShippedDocumentHasEnglishAndGermanForEveryKey)
{
    const std::filesystem::path path =
        std::filesystem::path(MONDRAKE_SOURCE_DIR) / "assets" / "localisation" / "localization.xml";
    const std::string document = ReadTextFile(path);
    ASSERT_FALSE(document.empty()) << path;

    LogCapture log;
    NewLockitInfo table;
    ASSERT_TRUE(table.Build(document));
    EXPECT_EQ(log.Count("skipped"), 0);

    // Keys the game's code and windows pass to GetString.
    const char* usedKeys[] = {
        "ok", "cancel", "delete", "yes", "no", "continue", "new", "connectionerror", "delete_title", "delete_body",
        "MyTessoly", "applike", "rateus", "login_to_fb_text", "share_picture", "share_image_text", "saved", "error",
        "Please wait...", "help_text", "ntfy_title", "ntfy_body",
    };
    for (const char* key : usedKeys) EXPECT_TRUE(table.HasKey(key)) << key;

    for (const std::string& key : table.Keys()) {
        SCOPED_TRACE(key);
        const NewLockitInfo::LocaleTexts& texts = *table.Texts(key);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].first, "en-US");
        EXPECT_EQ(texts[1].first, "de-DE");
        for (const auto& [locale, text] : texts) {
            SCOPED_TRACE(locale);
            ASSERT_FALSE(text.empty());
            // The document's indentation must not leak into labels.
            EXPECT_EQ(Blanks.find(text.front()), std::string_view::npos);
            EXPECT_EQ(Blanks.find(text.back()), std::string_view::npos);
        }
    }
}

TEST_F(Localisation, ShippedDocumentAnswersTheDeviceLanguage)
{
    const std::string document =
        ReadTextFile(std::filesystem::path(MONDRAKE_SOURCE_DIR) / "assets" / "localisation" / "localization.xml");
    const struct {
        const char* tag;
        const char* cancel;
    } cases[] = {{"de-DE", "Abbrechen"}, {"de-AT", "Abbrechen"}, {"en-GB", "Cancel"}, {"fr-FR", "Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        QuietLog log;
        EXPECT_EQ(InitWith(document, c.tag).GetString("cancel"), c.cancel);
    }
}
