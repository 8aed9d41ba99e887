/*
 * Checks the store that keeps works as one record file each, with an index from picture id to
 * saves and a separate list of photos. Tests call Init, save through the store and then compare
 * three views: the index in memory, the files in the folder, and what a second store reads after a
 * restart. Records are the source the index can be rebuilt from, so many cases remove the index or
 * damage files and look at what is recovered. Time comes from a test clock that is moved by hand.
 */
#include "src/data/SavedWorksList.h"

#include "src/data/History.h"
#include "src/data/SavedWorkData.h"
#include "src/data/Serializer.h"
#include "tests/src/data/DataFixture.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using Serialization::Serializer;
using namespace std::chrono_literals;

namespace {
class SavedWorksListTest : public DataFixture {
protected:
    std::set<std::string> SaveFiles() const
    {
        std::set<std::string> names;
        // A set is used because a directory is listed in no fixed order.
        for (const auto& entry : std::filesystem::directory_iterator(Saves())) names.insert(entry.path().filename().string());
        return names;
    }
};

ImageInfo Picture(const std::string& id)
{
    ImageInfo info(id, "gallery_2D");
    info.SetUrl("pictures/" + id + ".png");
    return info;
}

HistoryStep Step(int x, int y)
{
    HistoryStep step;
    step.Add(ShortVector2(x, y));
    return step;
}
}  // namespace

TEST_F(SavedWorksListTest, FirstStartWritesAnEmptyIndex)
{
    SavedWorksList store;
    store.Init();
    // Read from disk and not through the store, to show that Init wrote the file and did not just
    // start with an empty index in memory.
    const auto index = Serializer::LoadFromFile<SavesIndex>((Saves() / "swl.swl").string());
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->empty());
    EXPECT_TRUE(store.GetSaves().empty());
}

TEST_F(SavedWorksListTest, FirstSaveCreatesRecordAndEmptyLogAndIndexesIt)
{
    SavedWorksList store;
    store.Init();
    // No earlier work is passed, so the store makes a new one. Handing back the work it returned,
    // as the second save below does, updates that work instead.
    const SaveOutcome<ISavedWorkData> first = store.Save(Picture("cat"), MakePng(3, 2), nullptr, false);
    ASSERT_TRUE(first.work);
    EXPECT_TRUE(first.saved);
    EXPECT_EQ(first.work->GetFileName(), "cat");
    const std::string id = first.work->GetId();
    EXPECT_EQ(first.work->GetFullFileName(), AppPathsConfig::SavesPath() + id + ".dat");
    // The log exists from the first save on, before any step is painted.
    EXPECT_EQ(SaveFiles(), (std::set<std::string>{id + ".dat", id + ".dat.his", "swl.swl"}));
    EXPECT_EQ(ReadTextFile(Saves() / (id + ".dat.his")), "");

    // Saving the same work again moves its one entry to the new time.
    Clock::Advance(5min);
    first.work->GetHistory2()->AddStep(Step(1, 1));
    const SaveOutcome<ISavedWorkData> second = store.Save(Picture("cat"), MakePng(3, 2), first.work, true);
    EXPECT_EQ(second.work, first.work);
    ASSERT_EQ(store.Index().at("cat").size(), 1u);
    // This equality relies on the test clock standing still between the save and this line.
    EXPECT_EQ(store.Index().at("cat")[0].DateTime, Clock::LocalNow());
    first.work->GetHistory2()->Close();

    const std::shared_ptr<ISavedWorkData> loaded = store.LoadById(id);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsCompleted());
    EXPECT_EQ(ReadTextFile(Saves() / (id + ".dat.his")), "1:1;\n");
}

TEST_F(SavedWorksListTest, SavesAreListedNewestFirstAndTiesKeepIndexOrder)
{
    SavedWorksList store;
    store.Init();
    // Same moment for the first three: index order decides (pictures by id, then list order).
    const auto dogA = store.Save(Picture("dog"), {}, nullptr, false).work->GetId();
    const auto catA = store.Save(Picture("cat"), {}, nullptr, false).work->GetId();
    const auto dogB = store.Save(Picture("dog"), {}, nullptr, false).work->GetId();
    Clock::Advance(1s);
    const auto cat2 = store.Save(Picture("cat"), {}, nullptr, false).work->GetId();
    // cat2 is one second newer and comes first. The other three share one moment, so they follow
    // the index: cat before dog, then dogA before dogB.
    EXPECT_EQ(store.GetSaves(), (std::vector<std::string>{cat2, catA, dogA, dogB}));
    // Equal times: the later entry of the list is the last save.
    EXPECT_EQ(store.LastSaveOfImageId("dog"), dogB);
    // Among equal times the two calls differ: GetSaves lists dogA first, while the last save of
    // "dog" is dogB, the entry added later.
    EXPECT_EQ(store.LastSaveOfImageId("cat"), cat2);
    EXPECT_EQ(store.LastSaveOfImageId("bird"), std::nullopt);

    // The index survives a restart as written.
    SavedWorksList restarted;
    restarted.Init();
    EXPECT_EQ(restarted.GetSaves(), store.GetSaves());
}

TEST_F(SavedWorksListTest, LostIndexIsRebuiltFromReadableRecords)
{
    std::string a, b;
    {
        SavedWorksList store;
        store.Init();
        a = store.Save(Picture("cat"), {}, nullptr, false).work->GetId();
        // A 3D work is included because the rebuild has to read both kinds of record.
        b = store.Save3D(Picture("duck"), {}, nullptr, false, {}, {true, false}).work->GetId();
    }
    std::filesystem::remove(Saves() / "swl.swl");
    // Neither this file nor the leftover .tmp may end up in the index or stop the rebuild.
    WriteTextFile(Saves() / "junk.dat", "not a record");
    WriteBytes(Saves() / "deadbeef.dat.tmp", {1, 2, 3});
    // Two days back, so the time found in the index can only come from the file and not from the
    // moment of the rebuild.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(Saves() / (a + ".dat"), stamp);

    SavedWorksList store;
    store.Init();
    ASSERT_EQ(store.Index().size(), 2u);
    ASSERT_EQ(store.Index().at("cat").size(), 1u);
    EXPECT_EQ(store.Index().at("cat")[0].Id, a);
    EXPECT_EQ(store.Index().at("duck")[0].Id, b);
    const auto written = Files::LastWriteTime((Saves() / (a + ".dat")).string());
    ASSERT_TRUE(written);
    // The file's time is in UTC and the index keeps local time, hence the offset.
    EXPECT_EQ(store.Index().at("cat")[0].DateTime, *written + Clock::UtcOffset());
    EXPECT_TRUE(std::filesystem::exists(Saves() / "swl.swl"));
}

TEST_F(SavedWorksListTest, InterruptedSaveKeepsTheOldRecordAndReportsFailure)
{
    SavedWorksList store;
    store.Init();
    const SaveOutcome<ISavedWorkData> first = store.Save(Picture("cat"), MakePng(2, 2), nullptr, false);
    ASSERT_TRUE(first.saved);
    // Makes the next file replacement fail while it is writing. It has to be set right before the
    // save under test, or another write would use it up.
    Files::FailNextReplaceAt(FailPoint::Write);
    // Both the preview and the completed flag differ from the first save, so a record that was
    // changed even in part would show below.
    const SaveOutcome<ISavedWorkData> failed = store.Save(Picture("cat"), MakePng(3, 3), first.work, true);
    EXPECT_FALSE(failed.saved);
    // The caller gets its work back even when the save fails, and so can try again with the same
    // object.
    EXPECT_EQ(failed.work, first.work);
    const std::shared_ptr<ISavedWorkData> onDisk = store.LoadById(first.work->GetId());
    ASSERT_TRUE(onDisk);
    EXPECT_FALSE(onDisk->IsCompleted());
    EXPECT_EQ(onDisk->GetPreview(), MakePng(2, 2));
    first.work->GetHistory2()->Close();

    // The same rule for the other kind of work and a later step: the data is written, but the file
    // cannot be put in its place.
    Files::FailNextReplaceAt(FailPoint::Rename);
    EXPECT_FALSE(store.Save3D(Picture("duck"), {}, nullptr, false, {}, {true}).saved);
}

TEST_F(SavedWorksListTest, DeleteRemovesReadableAndBrokenWorks)
{
    SavedWorksList store;
    store.Init();
    const auto good = store.Save(Picture("cat"), {}, nullptr, false).work;
    const auto broken = store.Save(Picture("dog"), {}, nullptr, false).work;
    const auto gone = store.Save(Picture("dog"), {}, nullptr, false).work;
    good->GetHistory2()->Close();
    broken->GetHistory2()->Close();
    gone->GetHistory2()->Close();
    // Two ways to be broken: this record is there but unreadable, the other one is missing
    // altogether while its log remains. Delete has to clear both from the index.
    WriteTextFile(Saves() / (broken->GetId() + ".dat"), "damaged");
    std::filesystem::remove(Saves() / (gone->GetId() + ".dat"));

    store.Delete(good->GetId());
    store.Delete(broken->GetId());
    store.Delete(gone->GetId());
    EXPECT_TRUE(store.GetSaves().empty());
    // A readable work keeps its history log; a broken one leaves nothing behind.
    EXPECT_EQ(SaveFiles(), (std::set<std::string>{good->GetId() + ".dat.his", "swl.swl"}));
    SavedWorksList restarted;
    restarted.Init();
    EXPECT_TRUE(restarted.GetSaves().empty());
}

TEST_F(SavedWorksListTest, PhotoListLoadsBeforeAddingAndKeepsOrder)
{
    {
        SavedWorksList store;
        store.Init();
        // Asks for the list first, unlike the second store below, which adds without having loaded
        // anything.
        store.GetPhotos();
        ASSERT_TRUE(store.AddPhoto(PhotoInfo("p1", PhotoSource::Album)));
        ASSERT_TRUE(store.AddPhoto(PhotoInfo("p2", PhotoSource::Camera)));
    }
    SavedWorksList store;
    store.Init();
    // Adding before anything asked for the list must not lose the stored photos.
    ASSERT_TRUE(store.AddPhoto(PhotoInfo("p3", PhotoSource::Selfie)));
    const auto stored = Serializer::LoadFromFile<PhotoList>((AppPathsConfig::PhotosPath() + "myphotos.bin"));
    EXPECT_EQ(stored, (PhotoList{{"p1", PhotoSource::Album}, {"p2", PhotoSource::Camera}, {"p3", PhotoSource::Selfie}}));

    // Deleting an id that is not there rewrites the list unchanged.
    EXPECT_TRUE(store.DeletePhoto("nope"));
    EXPECT_EQ(Serializer::LoadFromFile<PhotoList>((AppPathsConfig::PhotosPath() + "myphotos.bin")), stored);
    EXPECT_TRUE(store.DeletePhoto("p2"));
    EXPECT_EQ(store.GetPhotos(), (PhotoList{{"p1", PhotoSource::Album}, {"p3", PhotoSource::Selfie}}));
}

TEST_F(SavedWorksListTest, UnreadablePhotoListReadsAsEmpty)
{
    // The list is not restored from anywhere: bytes that cannot be read give an empty list and no
    // failure.
    WriteTextFile(AppPathsConfig::PhotosPath() + "myphotos.bin", "garbage");
    SavedWorksList store;
    store.Init();
    EXPECT_TRUE(store.GetPhotos().empty());
}

TEST_F(SavedWorksListTest, ForceUpdateIndexesRecordsTheIndexMisses)
{
    SavedWorksList store;
    store.Init();
    const auto work = store.Save(Picture("cat"), {}, nullptr, false).work;
    work->GetHistory2()->Close();
    SavedWorksList other;   // an index that never saw the work
    LogCapture log;
    // Called without Init, so the entry can only come from the scan of the folder.
    other.ForceUpdateList();
    ASSERT_EQ(other.Index().count("cat"), 1u);
    EXPECT_EQ(other.Index().at("cat")[0].Id, work->GetId());
    EXPECT_TRUE(log.Contains("Update " + work->GetId() + "  "));
}

TEST_F(SavedWorksListTest, RecordPathsAreCheckedWhereTheyAreBuilt)
{
    LogCapture log;
    // An id that cannot be a plain file name gives an empty path. The check sits where the path is
    // built, so LoadById meets it too and returns null.
    EXPECT_EQ(SavedWorksList::GetPathToSave("../../etc/passwd"), "");
    SavedWorksList store;
    store.Init();
    EXPECT_EQ(store.LoadById("../swl"), nullptr);
    EXPECT_TRUE(log.Contains("cannot be a file name"));
    EXPECT_EQ(SavedWorksList::GetPathToSave("abc"), AppPathsConfig::SavesPath() + "abc.dat");
}

TEST_F(SavedWorksListTest, ARecordWhoseIdIsNotItsFileNameIsNeitherIndexedNorRead)
{
    const struct { const char* name; std::string storedId; } cases[] = {
        {"an id that climbs out of the folder", "../../escaped"},
        {"another work's id", "0f8fad5b-d9cb-469f-a165-70867728950e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, since the checks below expect no readable record
        // at all.
        std::filesystem::remove_all(Saves());
        std::filesystem::create_directories(Saves());
        std::string fileId;
        {
            SavedWorksList store;
            store.Init();
            fileId = store.Save(Picture("cat"), {}, nullptr, false).work->GetId();
        }
        // The same record with another id written into it: its payload starts with the id.
        const std::string path = (Saves() / (fileId + ".dat")).string();
        const std::vector<std::uint8_t> file = ReadBytes(path);
        std::string error;
        const std::optional<Serializer::Framed> framed = Serializer::Unframe(file, error);
        ASSERT_TRUE(framed) << error;
        RecordWriter payload;
        payload.WriteString(c.storedId);
        std::vector<std::uint8_t> bytes = payload.TakeBytes();
        // Skips the old id, a length of 4 bytes and then its characters, and keeps the rest of the
        // payload. For an id of 36 characters that is 40 bytes.
        bytes.insert(bytes.end(), framed->payload.begin() + 4 + static_cast<std::ptrdiff_t>(fileId.size()), framed->payload.end());
        // Framed again around the new payload, so the record itself is well formed and the id is
        // the only thing wrong with it.
        WriteBytes(path, Serializer::Frame(framed->recordClass, framed->version, bytes));
        // Without an index Init has to go through the records, which is where the wrong id must be
        // noticed.
        std::filesystem::remove(Saves() / "swl.swl");

        QuietLog log;
        SavedWorksList store;
        store.Init();
        // Either form will do: no entry for the picture, or an entry with an empty list.
        EXPECT_TRUE(store.Index().empty() || store.Index().at("cat").empty());
        EXPECT_TRUE(store.GetSaves().empty());
        EXPECT_FALSE(store.LoadById(fileId));
        EXPECT_TRUE(log.Contains("which is not its file's name"));
    }
}

TEST_F(SavedWorksListTest, StoredFilesThatAreNoFilesOrTooLargeAreRefusedAtOnce)
{
    std::string kept;
    {
        SavedWorksList store;
        store.Init();
        kept = store.Save(Picture("cat"), MakePng(2, 2), nullptr, false).work->GetId();
        // This log is closed at once; of the first work only the id is kept, to find it again
        // after the rebuild.
        store.Save(Picture("dog"), MakePng(2, 2), nullptr, false).work->GetHistory2()->Close();
    }
    // An index and a photo list that lead to an endless device, and a record of 65 MiB (sparse, so cheap to make).
    std::filesystem::remove(Saves() / "swl.swl");
    std::filesystem::create_symlink("/dev/zero", Saves() / "swl.swl");
    std::filesystem::create_symlink("/dev/zero", std::filesystem::path(AppPathsConfig::PhotosPath()) / "myphotos.bin");
    const std::filesystem::path huge = Saves() / "1f8fad5b-d9cb-469f-a165-70867728950e.dat";
    WriteTextFile(huge, "MDRK");
    // 65 MiB is 68157440 bytes, one MiB over the limit of 67108864. Both numbers appear in the
    // message checked at the end.
    std::filesystem::resize_file(huge, std::uintmax_t{65} << 20);

    QuietLog log;
    SavedWorksList store;
    store.Init();
    // The index is rebuilt from the readable records, and written as a file again.
    ASSERT_EQ(store.Index().size(), 2u);
    EXPECT_EQ(store.Index().at("cat").at(0).Id, kept);
    // symlink_status does not follow a link, so this shows that the link itself was replaced by a
    // file, and that the index was not written through it to the device.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Saves() / "swl.swl")));
    EXPECT_TRUE(store.GetPhotos().empty());
    // One message for the index, from Init, and one for the photo list, which is read only by the
    // GetPhotos call above. The count therefore has to come after both.
    EXPECT_EQ(log.Count("(it is not a regular file)"), 2);
    EXPECT_TRUE(log.Contains("is 68157440 bytes, over the limit of 67108864 bytes for it"));
}
