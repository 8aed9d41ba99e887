// Writes the first inputs of every harness into <out>/<harness>/: files the
// game's own code writes (records, the saves folder, history logs, settings
// stores, catalogues, pictures and photos), and files of the package the build
// assembles (pictures, models, sounds, the localisation document).
//   fuzz-seeds <out folder>
#include "fuzz/FuzzSupport.h"
#include "fuzz/SettingKeys.h"

#include "app/CommandLine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Clock.h"
#include "engine/io/Files.h"
#include "engine/io/JpegCodec.h"
#include "engine/io/PngCodec.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/Xml.h"
#include "src/daily/PlayerData.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/CashImage.h"
#include "src/data/CashImage3D.h"
#include "src/data/History.h"
#include "src/data/ImagesInfo.h"
#include "src/data/PhotoInfo.h"
#include "src/data/SavedWorkData.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorksList.h"
#include "src/data/Serializer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

using Serialization::Serializer;
namespace fs = std::filesystem;

namespace {
// The package in the build tree, used here only as a source of files. Fuzz::PackageFolder() is a
// different, temporary folder.
const fs::path Package = MONDRAKE_PACKAGE_BUILD_DIR;

// Collects the seeds: each Add writes one file below the output folder and counts it for its
// harness, and Report prints the counts at the end. WriteFile makes missing folders, so a harness
// needs no setup before its first seed.
class Seeds {
public:
    explicit Seeds(fs::path out) : m_out(std::move(out)) {}

    // Names must be unique within a harness: WriteFile truncates, so a second seed of the same
    // name replaces the first while the count still goes up.
    void Add(const std::string& harness, const std::string& name, std::span<const std::uint8_t> bytes)
    {
        Fuzz::WriteFile(m_out / harness / name, bytes);
        ++m_counts[harness];
    }
    void Add(const std::string& harness, const std::string& name, std::string_view text)
    {
        // The length comes from the view and not from a terminator, so zero bytes inside the text
        // are kept; the command line seeds depend on that.
        Add(harness, name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // Files of the package whose names end with suffix, at most limit of them, smallest first.
    void AddPackaged(const std::string& harness, const fs::path& folder, const std::string& suffix, std::size_t limit)
    {
        // Looks only in the folder itself, not below it. A folder that does not exist makes
        // directory_iterator throw, which ends the run.
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(Package / folder))
            if (entry.is_regular_file() && entry.path().string().ends_with(suffix)) files.push_back(entry.path());
        // Sorting comes before the cut so that the limit keeps the smallest files. The order of
        // files of equal size is unspecified, so a tie at the limit may be settled either way.
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return fs::file_size(a) < fs::file_size(b); });
        if (files.size() > limit) files.resize(limit);
        for (const fs::path& file : files) Add(harness, file.filename().string(), Read(file));
    }
    void Report() const
    {
        for (const auto& [harness, count] : m_counts) std::printf("fuzz-seeds: %-14s %d seeds\n", harness.c_str(), count);
    }

    static Fuzz::Bytes Read(const fs::path& path)
    {
        // A file that cannot be read ends the whole run, so no harness is left with fewer seeds
        // unnoticed. Static, because the writers also read files that they do not add as they are.
        std::optional<Fuzz::Bytes> bytes = Files::ReadAllBytes(path.string());
        if (!bytes) Fuzz::Fail("fuzz-seeds: cannot read " + path.string());
        return *bytes;
    }

private:
    fs::path m_out;
    // Ordered by key, so the report lists the harnesses alphabetically whatever the order of the
    // writers.
    std::map<std::string, int> m_counts;
};

Fuzz::Bytes Bytes(std::string_view text) { return Fuzz::Bytes(text.begin(), text.end()); }

RgbaImage SmallPicture(int width, int height, bool opaque)
{
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
    // The casts to a byte wrap modulo 256, which varies the colours without a random source: pixel
    // 7 gets red 37 * 7 = 259, stored as 3. The same size therefore gives the same picture on
    // every run.
    for (int i = 0; i < width * height; ++i) {
        image.rgba[static_cast<std::size_t>(4 * i)] = static_cast<std::uint8_t>(37 * i);
        image.rgba[static_cast<std::size_t>(4 * i + 1)] = static_cast<std::uint8_t>(90 + 11 * i);
        image.rgba[static_cast<std::size_t>(4 * i + 2)] = static_cast<std::uint8_t>(200 - 7 * i);
        // Groups as (opaque || i % 3 != 0) ? 255 : 0. Without opaque every third pixel is fully
        // transparent: pixels 0 and 3 of a 3x2 picture.
        image.rgba[static_cast<std::size_t>(4 * i + 3)] = opaque || i % 3 != 0 ? 255 : 0;
    }
    return image;
}

// The payload of a record file, for the harnesses that frame payloads themselves.
Fuzz::Bytes PayloadOf(const Fuzz::Bytes& file)
{
    std::string error;
    const std::optional<Serializer::Framed> framed = Serializer::Unframe(file, error);
    if (!framed) Fuzz::Fail("fuzz-seeds: a record the game wrote does not unframe: " + error);
    return Fuzz::Bytes(framed->payload.begin(), framed->payload.end());
}

// Puts a mode byte before a part of a "saves" seed: 0 before a file just as it was written, 1 or 2
// before a payload taken out of its frame. History logs go in without one.
Fuzz::Bytes Prefixed(std::uint8_t mode, const Fuzz::Bytes& bytes)
{
    Fuzz::Bytes prefixed{mode};
    prefixed.insert(prefixed.end(), bytes.begin(), bytes.end());
    return prefixed;
}

// The id decides the other fields: "duck" in 3D gives gallery_3D and models/duck.png, while "fox"
// in 2D gives gallery_2D and pictures/fox.png.
ImageInfo Picture(const char* id, bool is3D)
{
    ImageInfo info(id, is3D ? "gallery_3D" : "gallery_2D");
    info.SetName(std::string("Name of ") + id);
    info.SetUrl(std::string(is3D ? "models/" : "pictures/") + id + ".png");
    info.SetIs3D(is3D);
    return info;
}

// Records, the saves folder and a history log, all written by the game's own store.
void WriteSavesAndRecords(Seeds& seeds)
{
    // Comes first, so that the engine's paths lead to the process's own temporary folders before
    // the store writes anything.
    Fuzz::ResetFolders();
    AppPathsConfig::Init();
    const Fuzz::Bytes preview = EncodePng(SmallPicture(3, 2, false));
    SavedWorksList store;
    store.Init();
    // No work is passed in, so the store hands back a new one in the outcome. The steps, rectangle
    // and filter below are set on that object, and the second Save passes it in again.
    const SaveOutcome<ISavedWorkData> first = store.Save(Picture("fox", false), preview, nullptr, false);
    auto work = std::dynamic_pointer_cast<SavedWorkData>(first.work);
    for (int i = 0; i < 3; ++i) {
        HistoryStep step;
        // Step i holds i + 1 points, so the log has steps of different lengths: (0,0), then (0,1)
        // (1,1), then (0,2) (1,2) (2,2).
        for (int j = 0; j <= i; ++j) step.Add(ShortVector2(std::int16_t(j), std::int16_t(i)));
        work->GetHistory2()->AddStep(step);
    }
    work->SetUvRect(SerializableRect{0.25f, 0.0f, 0.5f, 0.5f});
    work->SetFilterId(3);
    store.Save(Picture("fox", false), preview, work, true);
    // Closed before the .his file is read below, so that its bytes are not taken while the log is
    // still open for writing.
    work->GetHistory2()->Close();
    const SaveOutcome<SavedWorkData3D> model =
        store.Save3D(Picture("duck", true), preview, nullptr, false, {}, {true, false, true, true});
    store.GetPhotos();
    store.AddPhoto(PhotoInfo("4b1c0f3e-photo", PhotoSource::Camera));
    store.AddPhoto(PhotoInfo("9a7d2e11-photo", PhotoSource::Album));

    const std::string saves = AppPathsConfig::SavesPath();
    const Fuzz::Bytes index = Seeds::Read(saves + SavedWorksList::s_filePath);
    const Fuzz::Bytes work2D = Seeds::Read(work->GetFullFileName());
    const Fuzz::Bytes history = Seeds::Read(work->GetFullFileName() + ".his");
    const Fuzz::Bytes work3D = Seeds::Read(model.work->GetFullFileName());
    const Fuzz::Bytes photos = Seeds::Read(AppPathsConfig::PhotosPath() + AppPathsConfig::PhotoFileList());

    // Parts are told apart by position: index, 2D work, its history, 3D work, a fifth part, photo
    // list. The fifth is empty here but has to be present, or the photo list would move into its
    // place; the next seed puts the history log there.
    seeds.Add("saves", "as-written", Fuzz::JoinParts({Prefixed(0, index), Prefixed(0, work2D), history,
                                                      Prefixed(0, work3D), {}, Prefixed(0, photos)}));
    seeds.Add("saves", "payloads", Fuzz::JoinParts({Prefixed(1, PayloadOf(index)), Prefixed(1, PayloadOf(work2D)), history,
                                                    Prefixed(2, PayloadOf(work3D)), history, Prefixed(1, PayloadOf(photos))}));
    seeds.Add("history", "three-steps.his", history);
    // Written by hand: two lines, the second with a negative number and no line end after it, a
    // shape the three-step log above does not give.
    seeds.Add("history", "no-line-end.his", "12:5;13:5\n7:-3;");

    CashImage picture(EncodePng(SmallPicture(4, 4, true)));
    CashImage3D cachedModel(Seeds::Read(Package / "models" / "duck.png.vox"));
    const int used[] = {1, 4, 9};
    const int counts[] = {12, 3, 40};
    cachedModel.InitWithStatistics(8, 6, 5, used, counts);
    PlayerData progress(12, 60);
    progress.starsArray[3] = 2;
    progress.hintsLastTimeArray[719] = 638400000000000000LL;
    // Lies inside the data folder, so the ResetFolders call in WriteSettings clears it away; the
    // records must be read before that.
    const fs::path records = Fuzz::DataFolder() / "records";
    fs::create_directories(records);
    // The files are written while this array is built, in the order listed, so all of them exist
    // before the loop starts and the loop only checks the results. The 3D work goes in as
    // ISavedWorkData and the 2D work as its own class, so SaveToFile is called with both static
    // types.
    const struct { const char* name; bool written; } files[] = {
        {"work.dat", Serializer::SaveToFile((records / "work.dat").string(), *work)},
        {"model.dat", Serializer::SaveToFile((records / "model.dat").string(), static_cast<const ISavedWorkData&>(*model.work))},
        {"picture.png", Serializer::SaveToFile((records / "picture.png").string(), picture)},
        {"model.png.vox", Serializer::SaveToFile((records / "model.png.vox").string(), cachedModel)},
        {"swl.swl", Serializer::SaveToFile((records / "swl.swl").string(), store.Index())},
        {"myphotos.bin", Serializer::SaveToFile((records / "myphotos.bin").string(), store.GetPhotos())},
        {"lpC10.dat", Serializer::SaveToFile((records / "lpC10.dat").string(), progress)},
    };
    for (const auto& file : files) {
        if (!file.written) Fuzz::Fail(std::string("fuzz-seeds: the game did not write ") + file.name);
        const Fuzz::Bytes bytes = Seeds::Read(records / file.name);
        seeds.Add("record", file.name, bytes);
        // Each record goes in twice, whole and without its frame, so that changes to the payload
        // can be tried without first getting past the frame.
        seeds.Add("record", std::string(file.name) + ".payload", PayloadOf(bytes));
    }
}

void WriteCatalogues(Seeds& seeds)
{
    seeds.Add("catalogue", "packaged.xml", Seeds::Read(Package / "images.xml"));
    ImagesInfo catalogue;
    catalogue.Version = 3;
    catalogue.Add(Picture("fox", false));
    catalogue.Add(Picture("duck", true));
    // Has an id and nothing else set, beside two entries with a name, a URL and a 3D flag.
    ImageInfo bare("bare");
    catalogue.Add(bare);
    // Set after the entries and to a number other than the three that were added, so the count and
    // the list disagree in the catalogue being written.
    catalogue.Count = 50;
    const std::string path = (Fuzz::DataFolder() / "images.xml").string();
    if (!Serializer::SaveToTextFile(path, catalogue)) Fuzz::Fail("fuzz-seeds: the catalogue was not written");
    seeds.Add("catalogue", "written.xml", Seeds::Read(path));
}

void WritePictures(Seeds& seeds)
{
    // The packaged pictures are joined by two small ones made here, one with transparent pixels
    // and one with no alpha channel at all.
    seeds.AddPackaged("png", "pictures", ".png", 3);
    seeds.Add("png", "rgba-3x2.png", EncodePng(SmallPicture(3, 2, false)));
    const RgbaImage opaque = SmallPicture(5, 4, true);
    std::vector<std::uint8_t> rgb;
    // Copies three bytes of every four and drops alpha: the 20 pixels of the 5x4 picture shrink
    // from 80 bytes to 60, three per pixel, as an RGB picture needs.
    for (std::size_t i = 0; i < opaque.rgba.size(); i += 4) rgb.insert(rgb.end(), opaque.rgba.begin() + i, opaque.rgba.begin() + i + 3);
    seeds.Add("png", "rgb-5x4.png", EncodePngRgb(opaque.width, opaque.height, rgb));
    // JPEG codes blocks of 8x8 samples: nine rows leave a last row of blocks only partly filled,
    // while the 8x8 picture below has exactly one block of brightness. The qualities 90 and 10
    // give fine and coarse quantisation.
    seeds.Add("jpeg", "photo-q90.jpg", EncodeJpeg(SmallPicture(16, 9, true), 90));
    seeds.Add("jpeg", "photo-q10.jpg", EncodeJpeg(SmallPicture(8, 8, true), 10));
}

void WriteSettings(Seeds& seeds)
{
    // Empties the data folder, so settings.sqlite starts as a new file with only the values set
    // below.
    Fuzz::ResetFolders();
    const std::string path = (Fuzz::DataFolder() / "settings.sqlite").string();
    {
        SettingsStore store;
        store.Open(path);
        store.SetInt("session_id", 7);
        store.SetString("uid", "4f2a9c1e-0b7d-4e55-9a31-6c0e2f8d1b3a");
        store.SetString("first_launch", "03/05/2024 10:00:00");
        store.Close();
    }
    // Once its last connection closes, SQLite has moved the log into the main file, so the second
    // part, the log, is empty here.
    seeds.Add("settings_file", "closed", Fuzz::JoinParts({Seeds::Read(path), {}}));
    // Open, the last writes are still in the write-ahead log beside the file.
    SettingsStore store;
    store.Open(path);
    store.SetString("sounds", "1");
    store.SetInt("seconds_count", 321);
    // Has to run before Close, which would fold the log into the main file and remove it; Read
    // would then fail on the missing -wal file.
    seeds.Add("settings_file", "with-log", Fuzz::JoinParts({Seeds::Read(path), Seeds::Read(path + "-wal")}));
    store.Close();

    // The position in SettingKeys as one byte, so SessionIdKey gives 2. The key must be in that
    // list: for another, find returns the end and the byte is the list's size, which names no key.
    const auto keyIndex = [](const std::string& key) {
        const std::vector<std::string>& keys = Fuzz::SettingKeys();
        return static_cast<std::uint8_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    };
    // Six bytes in all: SessionIdKey with 7 becomes 02 00 07 00 00 00, the position, the kind and
    // the value with its lowest byte first.
    const auto integer = [&](const std::string& key, std::uint32_t value) {
        Fuzz::Bytes bytes{keyIndex(key), static_cast<std::uint8_t>(Fuzz::SettingKind::Integer)};
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return bytes;
    };
    // The length is a single byte, so a text may have at most 255 bytes. IsOldUserKey with "1"
    // becomes 0B 01 01 31.
    const auto text = [&](const std::string& key, std::string_view value) {
        Fuzz::Bytes bytes{keyIndex(key), static_cast<std::uint8_t>(Fuzz::SettingKind::Text), static_cast<std::uint8_t>(value.size())};
        bytes.insert(bytes.end(), value.begin(), value.end());
        return bytes;
    };
    // Only the kind byte says scrambled; the value itself goes in plain, lowest byte first, so 41
    // is 29 followed by seven zero bytes. The reader of the input has to do the scrambling.
    const auto scrambled = [&](const std::string& key, std::uint64_t value) {
        Fuzz::Bytes bytes{keyIndex(key), static_cast<std::uint8_t>(Fuzz::SettingKind::Scrambled)};
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return bytes;
    };
    const std::vector<Fuzz::Bytes> returning = {
        integer(AppData::SessionIdKey, 7), text(AppData::IsOldUserKey, "1"), text(AppData::FirstLaunchKey, "03/01/2024 09:30:00"),
        text(AppData::LastRateUsShowsKey, "03/02/2024 10:00:00\n03/04/2024 11:00:00\n"),
        text(AppData::LocalNotificationsKey, "12\n-4\n7\n"), integer(AppData::IntersCountKey, 14),
        integer(AppData::SecondsCountKey, 5000), text(AppData::SessionTrackedKey, "03/04/2024 00:00:00"),
        text(GetNameScript::TodayDataKey, "064-2024-3"), text(GetNameScript::YesterdayDataKey, "063-2024-99"),
        text(GetNameScript::EreyesterdayDataKey, "062-2024-1"), integer(GetNameScript::PersonalBestKey, 123),
        scrambled(LevelProgressControl::PuzzleColorKeyKey, 41),
        scrambled(LevelProgressControl::PuzzleColorIdKey, 638450000000000000ULL)};
    // No separators are needed: the kind gives each value's length, 6 bytes for an integer, 3 plus
    // the text for a text and 10 for a scrambled number. Another kind would have to be just as
    // self-delimiting.
    Fuzz::Bytes joined;
    for (const Fuzz::Bytes& value : returning) joined.insert(joined.end(), value.begin(), value.end());
    seeds.Add("setting_values", "returning-player", joined);
    seeds.Add("setting_values", "counters-at-limit",
              [&] {
                  // 0x7fffffff is 2147483647, the largest signed 32-bit number, so one more step
                  // on any of these three counters no longer fits.
                  Fuzz::Bytes bytes = integer(AppData::SessionIdKey, 0x7fffffff);
                  for (const Fuzz::Bytes& more : {integer(AppData::IntersCountKey, 0x7fffffff), integer(AppData::SecondsCountKey, 0x7fffffff)})
                      bytes.insert(bytes.end(), more.begin(), more.end());
                  return bytes;
              }());
}

// Builds a whole HTTP/1.1 answer as text. The status is copied in unchanged, so a caller can add
// header lines after it with \r\n, as the redirect below does. The body is held in a std::string,
// so zero bytes in pictures and models survive.
std::string Response(std::string_view status, std::string_view type, const Fuzz::Bytes& body, bool chunked = false)
{
    std::string response = "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: " + std::string(type) + "\r\n";
    const std::string bodyText(body.begin(), body.end());
    if (!chunked) return response + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + bodyText;
    char size[16];
    // The body goes out as one chunk whose size is in hexadecimal, so 26 bytes are announced as
    // 1a, followed by the closing chunk of size 0. Chunking is for bodies with content: an empty
    // one would give size 0 at once and end the answer there.
    std::snprintf(size, sizeof size, "%zx", body.size());
    return response + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + size + "\r\n" + bodyText + "\r\n0\r\n\r\n";
}

void WriteServerAnswers(Seeds& seeds)
{
    ImagesInfo catalogue;
    catalogue.Version = 2;
    catalogue.Add(Picture("picture", false));
    catalogue.Add(Picture("model", true));
    catalogue.Add(Picture("fox", false));
    XmlDocument document;
    catalogue.WriteXml(document);
    const Fuzz::Bytes xml = Bytes(document.ToString());
    const Fuzz::Bytes png = EncodePng(SmallPicture(4, 3, true));
    const Fuzz::Bytes vox = Seeds::Read(Package / "models" / "duck.png.vox");
    // The answers stand in a fixed order, catalogue, picture, model, and the two seeds below keep
    // it.
    seeds.Add("http", "all-found", Fuzz::JoinParts({Bytes(Response("200 OK", "application/xml", xml)),
                                                    Bytes(Response("200 OK", "image/png", png)),
                                                    Bytes(Response("200 OK", "application/octet-stream", vox))}));
    seeds.Add("http", "chunked", Fuzz::JoinParts({Bytes(Response("200 OK", "application/xml", xml, true)),
                                                  Bytes(Response("200 OK", "image/png", png, true)),
                                                  Bytes(Response("200 OK", "application/octet-stream", vox, true))}));
    const Fuzz::Bytes page = Bytes("<!DOCTYPE html><html><body>Fatal error: out of memory</body></html>");
    // Three ways to go wrong: an HTML page under status 200 where the catalogue belongs, a 404 for
    // the picture, and a redirect with an empty body for the model.
    seeds.Add("http", "error-pages", Fuzz::JoinParts({Bytes(Response("200 OK", "text/html", page)),
                                                      Bytes(Response("404 Not Found", "text/html", page)),
                                                      Bytes(Response("302 Found\r\nLocation: /models/model.png.vox", "text/html", {}))}));
}

void WriteSounds(Seeds& seeds)
{
    seeds.AddPackaged("audio", "sounds", ".wav", 2);
    seeds.AddPackaged("audio", "sounds", ".ogg", 1);
    std::vector<float> samples;
    // A sine that advances 0.3 radians a sample repeats about every 21 samples, so the 200 values
    // hold roughly nine and a half waves.
    for (int i = 0; i < 200; ++i) samples.push_back(std::sin(0.3f * static_cast<float>(i)));
    const std::shared_ptr<AudioClip> clip = AudioClip::Create("tone", samples, 2, 22050);
    if (!clip) Fuzz::Fail("fuzz-seeds: the tone clip was not made");
    seeds.Add("audio", "tone.wav", clip->EncodedBytes());
}

void WriteTexts(Seeds& seeds)
{
    seeds.Add("localisation", "localization.xml", Seeds::Read(Package / "localisation" / "localization.xml"));
    // A raw string, so the line breaks and spaces between the elements are part of the seed.
    // Indenting these lines to match the code would change it.
    seeds.Add("localisation", "small.xml", R"(<Root><TextPair><Key>ok</Key><Value>
  <Text><Key>en-US</Key><Value>OK</Value></Text><Text><Key>fr-FR</Key><Value>D'accord</Value></Text>
  <Text><Key>ar</Key><Value>[[[>b<نعم>/b<]]] //:https</Value></Text></Value></TextPair></Root>)");
    // The format comes first and its arguments follow in order, so {0} takes "3" and {1} takes
    // "7".
    seeds.Add("composite", "two-texts", Fuzz::JoinParts({Bytes("{0} of {1}"), Bytes("3"), Bytes("7")}));
    // Doubled braces stand for literal ones, next to a right-aligned width, a left-aligned width
    // and a format. The first argument has four characters but five bytes in UTF-8, so padding it
    // to 5 differs between counting characters and counting bytes.
    seeds.Add("composite", "widths-and-braces", Fuzz::JoinParts({Bytes("{{{0,5}}} {1,-4:D2}|{0}"), Bytes("gr\xC3\xBCn"), Bytes("x")}));
    seeds.AddPackaged("vox_probe", "models", ".vox", 2);
    const std::vector<std::string> lines[] = {
        {"--headless", "--frames", "30", "--data-dir", "/tmp/data", "--size", "540x960", "--dpi", "160"},
        {"--server", "http://127.0.0.1:8080/", "--open", "fox", "--screenshot", "shot.png", "--scene", "UiShowcase"},
        {"--bogus"},
    };
    int n = 0;
    for (const std::vector<std::string>& line : lines) {
        std::string joined;
        // Arguments are separated by a zero byte, which no real argument can contain. The
        // separator is built as std::string(1, '\0') because the literal "\0" would convert to an
        // empty string and run the arguments together.
        for (const std::string& argument : line) joined += (joined.empty() ? "" : std::string(1, '\0')) + argument;
        seeds.Add("command_line", "line" + std::to_string(++n), joined);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds <out folder>\n");
        return 2;
    }
    // Fixed before anything is written, so that times taken from Clock are the same on every run.
    Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, 10, 0, 0, 0, 2}));
    Seeds seeds{fs::path(argv[1])};
    // Must come before WriteCatalogues, which writes into the data folder without making it and
    // relies on the ResetFolders call in here.
    WriteSavesAndRecords(seeds);
    WriteCatalogues(seeds);
    WritePictures(seeds);
    WriteSettings(seeds);
    WriteServerAnswers(seeds);
    WriteSounds(seeds);
    WriteTexts(seeds);
    seeds.Report();
    return 0;
}
