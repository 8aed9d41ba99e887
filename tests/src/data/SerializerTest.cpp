/*
 * Checks that records written through Serializer come back equal, and that input which cannot be
 * read gives an empty result instead of a partial one. The fixture supplies a root folder, and two
 * helpers build a picture description and a filled 2D work for the tests to write there. Most
 * tests save, optionally damage or block something, then load and compare. The failure tests also
 * look at the log, because a missing file and an unreadable one both give nothing and differ only
 * in what is logged. Injected failures are armed just before the save they should hit, after the
 * good record is already on disk. The last test stands apart and covers colour rounding and
 * comparison.
 */
#include "src/data/Serializer.h"

#include "src/data/CashImage.h"
#include "src/data/CashImage3D.h"
#include "src/data/ImagesInfo.h"
#include "src/data/PhotoInfo.h"
#include "src/data/SavedWorkData.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorkInfo.h"
#include "src/data/SerializableColor.h"
#include "tests/src/data/DataFixture.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

using Serialization::Serializer;

namespace {
class SerializerTest : public DataFixture {
protected:
    std::string PathOf(const std::string& name) const { return (Root() / name).string(); }
};

ImageInfo Picture(const std::string& id, bool is3D = false)
{
    ImageInfo info(id, is3D ? "gallery_3D" : "gallery_2D");
    info.SetUrl("pictures/" + id + ".png");
    info.SetIs3D(is3D);
    info.SetAccessStatus(AccessStatus::Premium);
    return info;
}

// The rectangle uses fractions that are exact in binary (0.25, 0.5, 0.125), so an equality check
// after the round trip needs no tolerance.
SavedWorkData MakeWork()
{
    SavedWorkData work;
    work.Init(Picture("cat"), MakePng(3, 2), true);
    work.SetFile("cat");
    work.SetFilterId(4);
    work.SetUvRect(SerializableRect{0.25f, 0.5f, 0.5f, 0.125f});
    return work;
}
}  // namespace

TEST_F(SerializerTest, SavedWorksRoundTripAsTheClassTheyWere)
{
    const SavedWorkData work = MakeWork();
    // The cast to the interface makes the static type the same for 2D and 3D works. The concrete
    // class must therefore come from the object when saving and from the file when loading, which
    // the dynamic_casts below verify.
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("work.dat"), static_cast<const ISavedWorkData&>(work)));
    SavedWorkData3D model;
    // The last argument is the list of flags that comes back as Progress. Its mixed, asymmetric
    // pattern would expose flags that are lost or read in reverse order.
    model.Init(Picture("duck", true), MakePng(2, 2), false, std::nullopt, {true, false, false, true, true});
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("model.dat"), static_cast<const ISavedWorkData&>(model)));

    const std::shared_ptr<ISavedWorkData> flat = Serializer::LoadFromFile<ISavedWorkData>(PathOf("work.dat"));
    ASSERT_TRUE(flat);
    ASSERT_TRUE(dynamic_cast<SavedWorkData*>(flat.get()));
    EXPECT_EQ(flat->GetId(), work.GetId());
    ASSERT_TRUE(flat->GetImageInfo());
    EXPECT_TRUE(flat->GetImageInfo()->SameFields(*work.GetImageInfo()));
    EXPECT_EQ(flat->GetFileName(), "cat");
    EXPECT_EQ(flat->GetPreview(), work.GetPreview());
    EXPECT_TRUE(flat->IsCompleted());
    EXPECT_EQ(flat->GetFilterId(), 4);
    EXPECT_EQ(flat->GetUvRect(), work.GetUvRect());
    EXPECT_FALSE(flat->GetHistory());
    EXPECT_EQ(flat->GetHistory2(), nullptr);

    const std::shared_ptr<ISavedWorkData> deep = Serializer::LoadFromFile<ISavedWorkData>(PathOf("model.dat"));
    const auto* read3D = dynamic_cast<SavedWorkData3D*>(deep.get());
    ASSERT_TRUE(read3D);
    EXPECT_EQ(read3D->Progress, (std::vector<bool>{true, false, false, true, true}));
    // A 3D work must not pass for a 2D one, so callers holding the interface can tell them apart
    // by dynamic_cast.
    EXPECT_FALSE(dynamic_cast<SavedWorkData*>(deep.get()));
}

TEST_F(SerializerTest, IndexPhotoListAndCachesRoundTrip)
{
    SavesIndex index;
    // The time has a part below one second, and the hour added to it below crosses into 2024
    // (00:59:58 on 1 January).
    const Clock::TimePoint precise = Clock::FromCivil(CivilTime{2023, 12, 31, 23, 59, 58, 0, 0}) + std::chrono::nanoseconds(123456789);
    index["cat"] = {SavedWorkInfo("s1", precise), SavedWorkInfo("s2", precise + std::chrono::hours(1))};
    // A key with no saves must survive as a key with an empty list, not vanish. The next entry
    // does the same for an empty key and an empty save id.
    index["empty"] = {};
    index[""] = {SavedWorkInfo("", precise)};
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("swl.swl"), index));
    // Loading yields an empty optional on failure, which is unequal to any index, so this one
    // comparison covers both success and content.
    EXPECT_EQ(Serializer::LoadFromFile<SavesIndex>(PathOf("swl.swl")), index);

    const PhotoList photos = {PhotoInfo("p1", PhotoSource::Camera), PhotoInfo("p2", PhotoSource::Selfie), PhotoInfo("", PhotoSource::Unknown)};
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("myphotos.bin"), photos));
    EXPECT_EQ(Serializer::LoadFromFile<PhotoList>(PathOf("myphotos.bin")), photos);

    std::vector<std::uint8_t> everyByte;
    // The cast wraps at 256, so the data runs through 0 to 255 twice. Zero bytes, line ends and
    // high values must all pass unchanged.
    for (int i = 0; i < 512; ++i) everyByte.push_back(static_cast<std::uint8_t>(i));
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("cat.png"), CashImage(everyByte)));
    const std::optional<CashImage> image = Serializer::LoadFromFile<CashImage>(PathOf("cat.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Bytes, everyByte);

    ASSERT_TRUE(Serializer::SaveToFile(PathOf("duck.png.vox"), CashImage3D(MakeVox())));
    const std::optional<CashImage3D> model = Serializer::LoadFromFile<CashImage3D>(PathOf("duck.png.vox"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Vox(), MakeVox());
    // A model read back carries its vox bytes but zero cubes and no colour count.
    EXPECT_EQ(model->CubesCount(), 0);
    EXPECT_FALSE(model->ColorsCount());
}

TEST_F(SerializerTest, DamagedForeignAndWrongClassFilesGiveNoRecord)
{
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("good.dat"), static_cast<const ISavedWorkData&>(MakeWork())));
    const std::vector<std::uint8_t> good = ReadBytes(PathOf("good.dat"));
    // Guards the offsets used below: bytes 8 and 20 from the front and 7 and 10 from the end must
    // lie inside the file.
    ASSERT_GT(good.size(), 60u);
    auto flipped = good;
    // Flips one bit and leaves the length alone, so a check of sizes alone would not notice this
    // case.
    flipped[good.size() - 10] ^= 0x40;
    auto longer = good;
    longer.push_back(0);
    auto wrongVersion = good;
    wrongVersion[8] = 9;   // the container version follows the 8-byte magic
    const struct { const char* name; std::vector<std::uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"magic only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in the record", std::vector<std::uint8_t>(good.begin(), good.end() - 7)},
        {"one byte flipped", flipped},
        {"trailing byte", longer},
        {"unknown container", wrongVersion},
        {"a PNG", MakePng(2, 2)},
        {"text", Bytes("SavedWorkData cat 1 2 3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(PathOf("bad.dat"), c.bytes);
        // A new capture for each case, begun after the file is written, so the message found must
        // come from this load and not from an earlier case.
        LogCapture log;
        EXPECT_FALSE(Serializer::LoadFromFile<ISavedWorkData>(PathOf("bad.dat")));
        EXPECT_TRUE(log.Contains("no record is read"));
    }

    // A photo list is not a saves index, nor a work, nor a cached picture.
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("myphotos.bin"), PhotoList{PhotoInfo("p", PhotoSource::Album)}));
    // One capture spans the three loads below. Each must name the type found in the file, hence
    // the count of 3.
    LogCapture log;
    EXPECT_FALSE(Serializer::LoadFromFile<SavesIndex>(PathOf("myphotos.bin")));
    EXPECT_FALSE(Serializer::LoadFromFile<ISavedWorkData>(PathOf("myphotos.bin")));
    EXPECT_FALSE(Serializer::LoadFromFile<CashImage>(PathOf("myphotos.bin")));
    EXPECT_EQ(log.Count("holds a PhotoList record, not the record asked for"), 3);
    // A 2D work read as the 3D class (or the other way) is a class mismatch too.
    EXPECT_FALSE(Serializer::LoadFromFile<SavedWorkData3D>(PathOf("good.dat")));
}

// Absence is an ordinary state, such as a first start, so it may be logged but not as an error.
// The final check also proves that the log was not simply empty, in which case the loop would pass
// without testing anything.
TEST_F(SerializerTest, MissingFileGivesNothingQuietly)
{
    LogCapture log;
    EXPECT_FALSE(Serializer::LoadFromFile<SavesIndex>(PathOf("nothing.swl")));
    for (const auto& [level, line] : log.Lines()) EXPECT_NE(level, LogLevel::Error) << line;
    EXPECT_TRUE(log.Contains("LoadFromFile NOT exist"));
}

TEST_F(SerializerTest, ShorterRecordReplacesLongerWhole)
{
    // Had the second save only overwritten the start of the file, most of the 5000 old bytes would
    // remain behind the new record, and a record with trailing bytes is refused on loading.
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("cache.png"), CashImage(std::vector<std::uint8_t>(5000, 7))));
    ASSERT_TRUE(Serializer::SaveToFile(PathOf("cache.png"), CashImage(std::vector<std::uint8_t>(3, 9))));
    const std::optional<CashImage> read = Serializer::LoadFromFile<CashImage>(PathOf("cache.png"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Bytes, std::vector<std::uint8_t>(3, 9));
}

TEST_F(SerializerTest, InterruptedSaveKeepsThePreviousRecordAndSaysSo)
{
    const FailPoint steps[] = {FailPoint::Open, FailPoint::Write, FailPoint::Flush, FailPoint::Rename};
    for (FailPoint step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        const std::string path = PathOf("index.swl");
        SavesIndex before{{"cat", {SavedWorkInfo("old", Clock::LocalNow())}}};
        // From the second round on, this also shows that a failed save does not hinder the next
        // one to the same path.
        ASSERT_TRUE(Serializer::SaveToFile(path, before));
        // Arms a single failure for the next replace. It has to come after the save of the old
        // index, which would otherwise take the failure itself.
        Files::FailNextReplaceAt(step);
        SavesIndex after{{"dog", {SavedWorkInfo("new", Clock::LocalNow())}}};
        EXPECT_FALSE(Serializer::SaveToFile(path, after));
        EXPECT_EQ(Serializer::LoadFromFile<SavesIndex>(path), before);
        // A failed save must also remove its temporary file, which sits beside the target under
        // the same name plus .tmp.
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
    // The catalogue is replaced the same way: never deleted before the new one is in place.
    ImagesInfo catalogue;
    catalogue.Version = 1;
    catalogue.Add(ImageInfo("cat"));
    const std::string xml = PathOf("images.xml");
    ASSERT_TRUE(Serializer::SaveToTextFile(xml, catalogue));
    catalogue.Add(ImageInfo("dog"));
    Files::FailNextReplaceAt(FailPoint::Rename);
    EXPECT_FALSE(Serializer::SaveToTextFile(xml, catalogue));
    const std::optional<ImagesInfo> kept = Serializer::LoadFromTextFile<ImagesInfo>(xml);
    ASSERT_TRUE(kept);
    // The catalogue in memory already holds cat and dog. One image in the file means that the
    // earlier version survived whole.
    EXPECT_EQ(kept->Images().size(), 1u);
}

TEST_F(SerializerTest, ReadOnlyRecordIsMadeWritableAndOverwritten)
{
    const std::string path = PathOf("ro.png");
    ASSERT_TRUE(Serializer::SaveToFile(path, CashImage(Bytes("old"))));
    // Clears the write bit for owner, group and others, so mode 0644 would become 0444.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    ASSERT_TRUE(Serializer::SaveToFile(path, CashImage(Bytes("new"))));
    EXPECT_EQ(Serializer::LoadFromFile<CashImage>(path)->Bytes, Bytes("new"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mode is checked as well as the content, since a process running as root can write to a
    // read-only file and would pass on content alone.
    EXPECT_TRUE(info.st_mode & S_IWUSR);
}

// The second channel tells the rounding rules apart: rounding halves up would also turn 127.5 into
// 128, but it would turn 2.5 into 3 instead of 2.
TEST(SerializableColor, ChannelsRoundHalfToEvenAndCompareByRgb)
{
    // 127.5 and 2.5 both go to the even neighbour; above 1 clamps.
    const SerializableColor colour(0.5f, 2.5f / 255.0f, 2.0f);
    EXPECT_EQ(colour.R, 128);
    EXPECT_EQ(colour.G, 2);
    EXPECT_EQ(colour.B, 255);
    // An alpha of 0.2 does not stop the colour from equalling white, since only the three colour
    // channels are compared.
    EXPECT_EQ(SerializableColor(Color{1.0f, 1.0f, 1.0f, 0.2f}), SerializableColor::white());
    EXPECT_FALSE(colour.Equals(nullptr));
    EXPECT_EQ(SerializableColor::white().ToColor().a, 1.0f);
}
