/*
 * Runs DataManager against three places a catalogue, picture or model can come from: the download
 * cache, the package folder and a loopback server. A test fills these places, starts a manager,
 * passes it a recording handler and steps frames until the answer is in, then compares the answer
 * with the cache files, the log and the server's request counts. UseServer has to come before
 * StartManager, since the fixture starts with no address and no network. RestartEngine keeps the
 * folders but ends the manager, so a new one must be started after it. Two further groups check
 * model statistics and size limits.
 */
#include "src/data/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/io/FileWork.h"
#include "engine/render/Texture2D.h"
#include "src/data/Serializer.h"
#include "src/data/ServerConnector.h"
#include "tests/src/data/DataFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using Serialization::Serializer;
using namespace std::chrono_literals;

namespace {
struct Entry {
    std::string id;
    std::string url;
    bool is3D = false;
};

// Written by the catalogue's own writer, so the package file and the server's reply have the form
// the manager reads.
std::string CatalogueXml(const std::vector<Entry>& entries)
{
    ImagesInfo catalogue;
    catalogue.Version = 1;
    for (const Entry& entry : entries) {
        ImageInfo info(entry.id, entry.is3D ? "gallery_3D" : "gallery_2D");
        info.SetUrl(entry.url);
        info.SetIs3D(entry.is3D);
        catalogue.Add(info);
    }
    XmlDocument document;
    catalogue.WriteXml(document);
    return document.ToString();
}

// Copies by iterators, so zero bytes inside a PNG or model survive in the reply body; a C string
// would end at the first one.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

const std::vector<Entry> PackagedEntries = {{"cat", "pictures/cat.png"}, {"duck", "models/duck.png", true}};
// Begins with the packaged entries and adds two, so an answer of size 2 or 4 tells which list it
// came from. Tests pick entries by position, dog at 2 and frog at 3, so new ones belong at the
// end.
const std::vector<Entry> ServerEntries = {{"cat", "pictures/cat.png"}, {"duck", "models/duck.png", true},
                                          {"dog", "pictures/dog.png"}, {"frog", "models/frog.png", true}};

// Records every answer a catalogue request gives.
struct CatalogueAnswers {
    std::vector<std::size_t> sizes;
    // Each call appends, so sizes shows both how often and in what order lists were answered: {2,
    // 4} is the packaged list followed by the server's.
    DataManager::CatalogueHandler Handler()
    {
        return [this](const ImagesInfo& catalogue) { sizes.push_back(catalogue.Images().size()); };
    }
};

struct TextureAnswer {
    bool done = false;
    bool succeeded = false;
    std::shared_ptr<Texture2D> texture;
    // The handler keeps a pointer to this object, which must therefore stay in place and outlive
    // the request. A second call fails the test, so a request that answers both from a cache and
    // from the server is caught.
    DataManager::TextureHandler Handler()
    {
        return [this](bool ok, std::shared_ptr<Texture2D> result) {
            EXPECT_FALSE(done) << "answered twice";
            done = true;
            succeeded = ok;
            texture = std::move(result);
        };
    }
};

struct ModelAnswer {
    bool done = false;
    bool succeeded = false;
    std::shared_ptr<CashImage3D> model;
    // Holds the same pointer and the same one-answer rule as the picture handler.
    DataManager::ModelHandler Handler()
    {
        return [this](bool ok, std::shared_ptr<CashImage3D> result) {
            EXPECT_FALSE(done) << "answered twice";
            done = true;
            succeeded = ok;
            model = std::move(result);
        };
    }
};

class DataManagerTest : public DataFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first because it decides where the package folder is; Package() and
        // the writes below depend on it.
        DataFixture::SetUp();
        WriteTextFile(Package() / "images.xml", CatalogueXml(PackagedEntries));
        WriteBytes(Package() / "pictures" / "cat.png", MakePng(4, 3));
        WriteBytes(Package() / "models" / "duck.png", MakePng(2, 2));
        WriteBytes(Package() / "models" / "duck.png.vox", MakeVox());
        // The server holds just what the package lacks, plus the longer catalogue. Cat and duck
        // files are not served, so loading them proves that the package was used.
        server.Serve("/images.xml", LoopbackResponse{.body = CatalogueXml(ServerEntries), .contentType = "application/xml"});
        server.Serve("/pictures/dog.png", LoopbackResponse{.body = AsText(MakePng(5, 5)), .contentType = "image/png"});
        server.Serve("/models/frog.png.vox", LoopbackResponse{.body = AsText(MakeVox(40)), .contentType = "application/octet-stream"});
    }

    // The engine owns the object and its component. The returned pointer is good until the object
    // is destroyed or RestartEngine is called.
    DataManager* StartManager()
    {
        GameObject* object = GameObject::Create("DataManager");
        DataManager* manager = object->AddComponent<DataManager>();
        manager->Init();
        return manager;
    }

    // No value means either that there is no cache file or that it does not load as a catalogue.
    std::optional<ImagesInfo> CachedCatalogue() const
    {
        const std::string path = (Downloads() / "images.xml").string();
        if (!std::filesystem::exists(path)) return std::nullopt;
        return Serializer::LoadFromTextFile<ImagesInfo>(path);
    }

    // Leaves the source unset, unlike the entries made by CatalogueXml.
    static ImageInfo Info(const Entry& entry)
    {
        ImageInfo info(entry.id);
        info.SetUrl(entry.url);
        info.SetIs3D(entry.is3D);
        return info;
    }

    // Steps until the catalogue request has run its course: the server answered or failed.
    bool CatalogueRequestSettles(const LogCapture& log, int requests = 1)
    {
        // Both outcomes count, and being offline counts as a failure, so this also ends when no
        // request was sent. The count covers everything since the capture was made or cleared: a
        // second request under the same capture must wait for 2, or the first one's line would end
        // the wait at once.
        return StepUntil([&] {
            return log.Count("GetImagesListCoroutine GetImagesList response OK") + log.Count("GetImagesList failed") >= requests;
        });
    }

    // Destroyed after TearDown has run, so open requests are cancelled before the server they talk
    // to goes away.
    LoopbackServer server;
};

// Pictures read, decoded and cached on the file thread, as the game runs.
struct FileThread {
    // Tied to a scope so that a failed ASSERT, which returns from the test early, still turns the
    // file thread off for the tests that follow. Copying is ruled out because a copy's destructor
    // would turn it off too soon.
    FileThread() { FileWork::SetEnabled(true); }
    ~FileThread() { FileWork::SetEnabled(false); }
    FileThread(const FileThread&) = delete;
    FileThread& operator=(const FileThread&) = delete;
};

// A leftover .tmp file means a write was begun and not finished or cleaned up. The folder must
// exist, since directory_iterator throws otherwise.
bool HasTemporaryFile(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tmp") return true;
    return false;
}
}  // namespace

TEST_F(DataManagerTest, OfflineFirstStartAnswersThePackagedCatalogueOnceThenFromMemory)
{
    DataManager* manager = StartManager();
    CatalogueAnswers answers;
    LogCapture log;
    manager->GetImages(false, answers.Handler());
    ASSERT_TRUE(CatalogueRequestSettles(log));
    // Gives a wrong second answer time to arrive; without the extra frames the size check could
    // pass too early.
    StepFor(50ms);
    EXPECT_EQ(answers.sizes, (std::vector<std::size_t>{2}));
    EXPECT_FALSE(CachedCatalogue());   // the packaged copy is not the server's answer
    EXPECT_EQ(server.RequestCount("/images.xml"), 0);

    manager->GetImages(false, answers.Handler());   // from memory, inside the call
    EXPECT_EQ(answers.sizes, (std::vector<std::size_t>{2, 2}));
    ASSERT_TRUE(manager->GetImageInfo("duck"));
    EXPECT_TRUE(manager->GetImageInfo("duck")->GetIs3D());
    // Dog is in the server's list alone, so finding it here would mean that list had been used.
    EXPECT_FALSE(manager->GetImageInfo("dog"));
}

TEST_F(DataManagerTest, ServerCatalogueIsAnsweredWhenItsLengthDiffersAndIsCached)
{
    UseServer(server.Url("/"));
    DataManager* manager = StartManager();
    CatalogueAnswers answers;
    LogCapture log;
    manager->GetImages(false, answers.Handler());
    ASSERT_TRUE(CatalogueRequestSettles(log));
    // The packaged list answers first so there is something to show, then the server's list,
    // because 4 differs from 2.
    EXPECT_EQ(answers.sizes, (std::vector<std::size_t>{2, 4}));
    ASSERT_TRUE(CachedCatalogue());
    EXPECT_EQ(CachedCatalogue()->Images().size(), 4u);
    EXPECT_TRUE(manager->GetImageInfo("frog"));

    // Next start: the cached copy answers first, and a server list of the same length is not answered again.
    RestartEngine();
    // The old pointer went with the old engine, so it is replaced before its next use.
    manager = StartManager();
    CatalogueAnswers again;
    // Clearing the log starts the count again at 0; otherwise the first run's line would satisfy
    // the wait below.
    log.Clear();
    manager->GetImages(false, again.Handler());
    ASSERT_TRUE(CatalogueRequestSettles(log));
    EXPECT_EQ(again.sizes, (std::vector<std::size_t>{4}));
    // One request per start: a cached copy answers sooner but does not stop the server from being
    // asked.
    EXPECT_EQ(server.RequestCount("/images.xml"), 2);
}

TEST_F(DataManagerTest, ForcedRefreshComparesTheServerListWithThePackagedOne)
{
    UseServer(server.Url("/"));
    DataManager* manager = StartManager();
    CatalogueAnswers answers;
    LogCapture log;
    manager->GetImages(false, answers.Handler());
    ASSERT_TRUE(CatalogueRequestSettles(log));
    CatalogueAnswers forced;
    manager->GetImages(true, forced.Handler());
    ASSERT_TRUE(CatalogueRequestSettles(log, 2));
    // The list in memory already has 4 entries, so a comparison with it would give no answer.
    // Measured against the packaged 2, the server's 4 is a change and is answered, and just once.
    EXPECT_EQ(forced.sizes, (std::vector<std::size_t>{4}));
    EXPECT_EQ(manager->AllImages()->Images().size(), 4u);
}

TEST_F(DataManagerTest, FailedServerRequestKeepsTheCatalogueAndItsCachedCopy)
{
    // The fatal error page begins with a well-formed catalogue and goes on with other text, so a
    // reader that stopped at the closing root element would accept it as an empty list and lose
    // the four entries.
    const struct { const char* name; LoopbackResponse reply; bool reachable; } cases[] = {
        {"server error", LoopbackResponse{.status = 500, .body = "<ImagesInfo></ImagesInfo>"}, true},
        {"html page", LoopbackResponse{.body = "<html><body>Welcome to the hotel network</body></html>", .contentType = "text/html"}, true},
        {"fatal error page", LoopbackResponse{.body = "<ImagesInfo><Count>1</Count></ImagesInfo>\nFatal error: out of memory"}, true},
        {"empty answer", LoopbackResponse{.body = ""}, true},
        {"no network", LoopbackResponse{}, false},
    };
    const std::string cached = (Downloads() / "images.xml").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        // The previous run cached the server's four entries.
        ImagesInfo previous;
        for (const Entry& entry : ServerEntries) previous.Add(Info(entry));
        // Rewritten for every case, so no case rests on what the one before left in the cache.
        ASSERT_TRUE(Serializer::SaveToTextFile(cached, previous));
        const std::string before = ReadTextFile(cached);
        server.Serve("/images.xml", c.reply);
        UseServer(server.Url("/"));
        // Must follow UseServer, which turns the network on; the other way round the "no network"
        // case would reach the server.
        Reachability::SetOverride(c.reachable);

        DataManager* manager = StartManager();
        CatalogueAnswers answers;
        LogCapture log;
        manager->GetImages(false, answers.Handler());
        ASSERT_TRUE(CatalogueRequestSettles(log));
        // Size 4 shows that the cached list answered and not the packaged one, which has 2
        // entries.
        EXPECT_EQ(answers.sizes, (std::vector<std::size_t>{4}));
        // A resume refresh that fails must not swap in the shorter packaged list either.
        CatalogueAnswers forced;
        manager->GetImages(true, forced.Handler());
        ASSERT_TRUE(CatalogueRequestSettles(log, 2));
        EXPECT_TRUE(forced.sizes.empty());
        EXPECT_EQ(manager->AllImages()->Images().size(), 4u);
        EXPECT_TRUE(manager->GetImageInfo("dog"));
        // The whole text is compared, so even rewriting the file with a changed but equally long
        // list would be noticed.
        EXPECT_EQ(ReadTextFile(cached), before);
    }
}

TEST_F(DataManagerTest, DownloadedPictureIsCachedAndOpensOfflineAfterARestart)
{
    UseServer(server.Url("/"));
    DataManager* manager = StartManager();
    const ImageInfo dog = Info(ServerEntries[2]);
    // The package has no dog picture and nothing has been downloaded yet, so this is the starting
    // state that the later check reverses.
    EXPECT_FALSE(manager->CheckLocalAsset(dog));
    TextureAnswer answer;
    manager->GetImageAsset(dog, answer.Handler());
    ASSERT_TRUE(StepUntil([&] { return answer.done; }));
    ASSERT_TRUE(answer.succeeded);
    EXPECT_EQ(answer.texture->width(), 5);
    EXPECT_EQ(answer.texture->filterMode(), FilterMode::Point);
    // The cache file is a record holding the PNG exactly as it came.
    const std::optional<CashImage> cached = Serializer::LoadFromFile<CashImage>((Downloads() / "dog.png").string());
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->Bytes, MakePng(5, 5));
    EXPECT_TRUE(manager->CheckLocalAsset(dog));

    RestartEngine();
    // RestartEngine leaves the network setting alone, so it is turned off here. With no packaged
    // copy either, the picture can then come from the cache alone.
    Reachability::SetOverride(false);
    manager = StartManager();
    TextureAnswer offline;
    manager->GetImageAsset(dog, offline.Handler());
    ASSERT_TRUE(StepUntil([&] { return offline.done; }));
    EXPECT_TRUE(offline.succeeded);
    // One request over both runs: the first load made it, the second did not.
    EXPECT_EQ(server.RequestCount("/pictures/dog.png"), 1);
}

TEST_F(DataManagerTest, PackagedPictureIsNeverAskedOfTheServerAndModelIconsAreSmooth)
{
    UseServer(server.Url("/"));
    DataManager* manager = StartManager();
    TextureAnswer cat, duckIcon;
    manager->GetImageAsset(Info(PackagedEntries[0]), cat.Handler());
    manager->GetImageAsset(Info(PackagedEntries[1]), duckIcon.Handler());
    ASSERT_TRUE(StepUntil([&] { return cat.done && duckIcon.done; }));
    ASSERT_TRUE(cat.succeeded && duckIcon.succeeded);
    EXPECT_EQ(cat.texture->width(), 4);
    EXPECT_EQ(cat.texture->height(), 3);
    EXPECT_EQ(cat.texture->filterMode(), FilterMode::Point);
    EXPECT_EQ(duckIcon.texture->filterMode(), FilterMode::Bilinear);
    // Looks at every request and not just the two pictures, so asking for some other path would
    // fail the test too.
    EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(DataManagerTest, BytesThatDoNotDecodeAreNotCachedAndTheLoadFails)
{
    // Half of the file still starts with the PNG signature, so checking the first bytes is not
    // enough to refuse it.
    std::vector<std::uint8_t> cutPng = MakePng(8, 8);
    cutPng.resize(cutPng.size() / 2);
    // MakeVox(100) gives 20 bytes of headers and 100 of children. Cut to 40 bytes, the header
    // still announces 100 child bytes while 20 are left, which is how the truncation can be
    // noticed.
    std::vector<std::uint8_t> cutVox = MakeVox(100);
    cutVox.resize(40);
    const struct { const char* name; bool model; LoopbackResponse reply; } cases[] = {
        {"html instead of a picture", false, LoopbackResponse{.body = "<html>Sign in to continue</html>", .contentType = "text/html"}},
        {"truncated picture", false, LoopbackResponse{.body = AsText(cutPng)}},
        {"empty picture", false, LoopbackResponse{.body = ""}},
        {"missing picture", false, LoopbackResponse{.status = 404, .body = "not here"}},
        {"html instead of a model", true, LoopbackResponse{.body = "<html>Sign in to continue</html>", .contentType = "text/html"}},
        {"truncated model", true, LoopbackResponse{.body = AsText(cutVox)}},
        {"picture instead of a model", true, LoopbackResponse{.body = AsText(MakePng(2, 2))}},
    };
    UseServer(server.Url("/"));
    DataManager* manager = StartManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases of a kind share one path and one manager. That works because a failed load
        // leaves no cache file; if one stayed behind, the next case would read it and not this
        // reply.
        server.Serve(c.model ? "/models/bad.png.vox" : "/pictures/bad.png", c.reply);
        if (c.model) {
            ModelAnswer answer;
            manager->GetImageAsset3D(Info({"bad", "models/bad.png", true}), answer.Handler());
            ASSERT_TRUE(StepUntil([&] { return answer.done; }));
            EXPECT_FALSE(answer.succeeded);
            EXPECT_FALSE(answer.model);
            EXPECT_FALSE(std::filesystem::exists(Downloads() / "bad.png.vox"));
        } else {
            TextureAnswer answer;
            manager->GetImageAsset(Info({"bad", "pictures/bad.png"}), answer.Handler());
            ASSERT_TRUE(StepUntil([&] { return answer.done; }));
            EXPECT_FALSE(answer.succeeded);
            EXPECT_FALSE(answer.texture);
            EXPECT_FALSE(std::filesystem::exists(Downloads() / "bad.png"));
        }
    }
}

TEST_F(DataManagerTest, OfflineUncachedPictureFailsWithoutAskingTheServer)
{
    UseServer(server.Url("/"));
    // Comes after UseServer, which turns the network on. The address stays set and the server
    // holds both files, so the zero requests checked below come from being offline.
    Reachability::SetOverride(false);
    DataManager* manager = StartManager();
    TextureAnswer picture;
    ModelAnswer model;
    manager->GetImageAsset(Info(ServerEntries[2]), picture.Handler());
    manager->GetImageAsset3D(Info(ServerEntries[3]), model.Handler());
    ASSERT_TRUE(StepUntil([&] { return picture.done && model.done; }));
    EXPECT_FALSE(picture.succeeded);
    EXPECT_FALSE(model.succeeded);
    EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(DataManagerTest, ModelsComeFromThePackageOrTheServerAndAreCached)
{
    UseServer(server.Url("/"));
    DataManager* manager = StartManager();
    ModelAnswer duck, frog;
    manager->GetImageAsset3D(Info(PackagedEntries[1]), duck.Handler());
    manager->GetImageAsset3D(Info(ServerEntries[3]), frog.Handler());
    ASSERT_TRUE(StepUntil([&] { return duck.done && frog.done; }));
    ASSERT_TRUE(duck.succeeded && frog.succeeded);
    // The packaged model has 24 child bytes and the served one 40, so the bytes themselves tell
    // where each came from.
    EXPECT_EQ(duck.model->Vox(), MakeVox());
    EXPECT_EQ(frog.model->Vox(), MakeVox(40));
    EXPECT_EQ(server.RequestCount("/models/frog.png.vox"), 1);
    EXPECT_EQ(server.RequestCount("/models/duck.png.vox"), 0);
    // Packaged models are copied into the cache as well, not just downloaded ones.
    for (const char* name : {"duck.png.vox", "frog.png.vox"}) {
        const std::optional<CashImage3D> cached = Serializer::LoadFromFile<CashImage3D>((Downloads() / name).string());
        ASSERT_TRUE(cached) << name;
    }

    // Without a handler the model is only fetched into the cache; later it comes from there.
    server.Serve("/models/toad.png.vox", LoopbackResponse{.body = AsText(MakeVox(8))});
    manager->GetImageAsset3D(Info({"toad", "models/toad.png", true}));
    // With no handler there is no answer to wait for, so the appearance of the cache file marks
    // the end of the fetch.
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(Downloads() / "toad.png.vox"); }));
    ModelAnswer toad;
    manager->GetImageAsset3D(Info({"toad", "models/toad.png", true}), toad.Handler());
    ASSERT_TRUE(StepUntil([&] { return toad.done; }));
    EXPECT_TRUE(toad.succeeded);
    // Still one request after two loads, so the second one was met from the cache.
    EXPECT_EQ(server.RequestCount("/models/toad.png.vox"), 1);
}

TEST_F(DataManagerTest, SameMissingPictureAskedTwiceAnswersBoth)
{
    UseServer(server.Url("/"));
    DataManager* manager = StartManager();
    TextureAnswer first, second;
    manager->GetImageAsset(Info(ServerEntries[2]), first.Handler());
    // No frame is stepped between the two calls, so the second request arrives while the first is
    // still under way. How many requests the server gets is left open; what counts is that neither
    // caller is forgotten.
    manager->GetImageAsset(Info(ServerEntries[2]), second.Handler());
    ASSERT_TRUE(StepUntil([&] { return first.done && second.done; }));
    EXPECT_TRUE(first.succeeded);
    EXPECT_TRUE(second.succeeded);
}

TEST_F(DataManagerTest, OnTheFileThreadPicturesStillArriveAndBadFilesGetTheirFallbacks)
{
    // Declared first, so it is destroyed last among the locals and the file thread stays on for
    // the whole test body.
    const FileThread thread;
    QuietLog log;
    UseServer(server.Url("/"));
    server.Serve("/pictures/bad.png", LoopbackResponse{.body = "<html>Sign in to continue</html>", .contentType = "text/html"});
    server.Serve("/pictures/unwritten.png", LoopbackResponse{.body = AsText(MakePng(3, 3)), .contentType = "image/png"});
    // HasTemporaryFile walks this folder in every case, so it has to exist even when nothing gets
    // cached.
    std::filesystem::create_directories(Downloads());
    // A cache record whose picture does not decode is fetched again, here from the package.
    ASSERT_TRUE(Serializer::SaveCacheFile((Downloads() / "cat.png").string(), CashImage(std::vector<std::uint8_t>{1, 2, 3})));
    const struct {
        Entry entry;
        bool failWrite;
        bool loaded;
        int width;
        const char* logged;
    } cases[] = {
        {{"dog", "pictures/dog.png"}, false, true, 5, "CheckDownloadedFile "},
        {{"cat", "pictures/cat.png"}, false, true, 4, "data: the cached picture cat.png does not decode; it is fetched again"},
        {{"bad", "pictures/bad.png"}, false, false, 0, "is not a PNG that decodes; it is not cached and does not open"},
        {{"unwritten", "pictures/unwritten.png"}, true, false, 0, "io: write of"},
    };
    DataManager* manager = StartManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.id);
        log.Clear();
        // Affects the next replace, so it is set right before the request whose cache write should
        // fail. The served picture is sound, yet the load is expected to fail: a picture that
        // could not be stored is not delivered.
        if (c.failWrite) Files::FailNextReplaceAt(FailPoint::Write);
        TextureAnswer answer;
        manager->GetImageAsset(Info(c.entry), answer.Handler());
        ASSERT_TRUE(StepUntil([&] { return answer.done; }));
        EXPECT_EQ(answer.succeeded, c.loaded);
        EXPECT_TRUE(log.Contains(c.logged));
        // Read after the answer on purpose: by then the record must already be in place, or be
        // absent if the load failed.
        const std::optional<CashImage> cached = Serializer::LoadFromFile<CashImage>((Downloads() / (c.entry.id + ".png")).string());
        if (c.loaded) {
            ASSERT_TRUE(answer.texture);
            EXPECT_EQ(answer.texture->width(), c.width);
            EXPECT_EQ(answer.texture->filterMode(), FilterMode::Point);
            ASSERT_TRUE(cached);
            // For cat this shows that the three bad bytes were replaced by the packaged picture.
            // Its 4 x 3 is the one shape here that is not square, hence the special height.
            EXPECT_EQ(cached->Bytes, MakePng(c.width, c.width == 4 ? 3 : c.width));
        } else {
            EXPECT_FALSE(answer.texture);
            EXPECT_FALSE(cached);
        }
        EXPECT_FALSE(HasTemporaryFile(Downloads()));
    }
}

TEST_F(DataManagerTest, PicturesOnTheirWayToTheCacheWhenTheManagerGoesStillGetThereWhole)
{
    const FileThread thread;
    constexpr int Pictures = 6;
    // Widths run from 6 to 11, so each picture has its own bytes and a mix-up between cache files
    // would show.
    for (int i = 0; i < Pictures; ++i) WriteBytes(Package() / "pictures" / ("p" + std::to_string(i) + ".png"), MakePng(6 + i, 6));
    LogCapture log;
    DataManager* manager = StartManager();
    // Sized once and not grown afterwards, because the handlers keep pointers to the elements and
    // a reallocation would leave them dangling.
    std::vector<TextureAnswer> answers(Pictures);
    for (int i = 0; i < Pictures; ++i)
        manager->GetImageAsset(Info({"p" + std::to_string(i), "pictures/p" + std::to_string(i) + ".png"}), answers[static_cast<std::size_t>(i)].Handler());
    // The file thread is held up behind the reads and before any caching (which starts once a read's answer is
    // taken, in a later frame), so every picture's caching is still to do when the manager goes. Let go on every
    // way out, or a failed step would leave the thread held for good.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // A shared_ptr calls its deleter even for a null pointer, so this works as a scope guard; a
    // unique_ptr would skip the call. The flag is shared as well, so it outlives whichever of the
    // guard and the waiting job ends first.
    const std::shared_ptr<void> letGo(nullptr, [release](void*) { release->store(true); });
    FileWork::Start<bool>("", [release] {
        while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
    ASSERT_TRUE(StepUntil([&] { return log.Count("Local stream asset: ") == Pictures; }));
    // Six cachings plus the job that holds the thread, 7 in all. Going on with fewer would mean
    // some caching had not been queued yet when the manager goes.
    ASSERT_TRUE(StepUntil([&] { return FileWork::Pending() == Pictures + 1; }));
    Object::Destroy(&manager->GetGameObject());
    // The frame is stepped before the release, so that the manager is gone while the cachings are
    // still waiting.
    Platform().Step();
    release->store(true);
    // The checks below read the files at once with no more frames, so the queued work has to be
    // finished when this returns.
    FileWork::SetEnabled(false);   // as the game quits
    for (int i = 0; i < Pictures; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(answers[static_cast<std::size_t>(i)].done) << "no answer reaches a manager that is gone";
        const std::string path = (Downloads() / ("p" + std::to_string(i) + ".png")).string();
        const std::optional<CashImage> cached = Serializer::LoadFromFile<CashImage>(path);
        ASSERT_TRUE(cached);
        // The full bytes are compared, since a partly written picture could still leave a file
        // behind.
        EXPECT_EQ(cached->Bytes, MakePng(6 + i, 6));
        EXPECT_EQ(log.Count("LoadFromFile " + path), 2) << "the reading back was logged, and so is the test's own read";
    }
    EXPECT_FALSE(HasTemporaryFile(Downloads()));
}

TEST_F(DataManagerTest, IdsAndUrlsAreCheckedBeforeTheyBecomePaths)
{
    UseServer(server.Url("/"));
    WriteBytes(Root() / "data" / "secret.png", MakePng(1, 1));
    DataManager* manager = StartManager();
    const struct { const char* name; Entry entry; } cases[] = {
        {"id climbing out", {"../secret", "pictures/dog.png"}},
        {"url climbing out", {"evil", "../../data/secret.png"}},
        {"absolute url", {"evil2", "/etc/hostname"}},
        {"url with a scheme", {"evil3", "http://elsewhere.example/x.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextureAnswer answer;
        manager->GetImageAsset(Info(c.entry), answer.Handler());
        ASSERT_TRUE(StepUntil([&] { return answer.done; }));
        EXPECT_FALSE(answer.succeeded);
    }
    // The first case has a url the server does serve, so no request there means that the bad id
    // alone was enough to stop the load.
    EXPECT_EQ(server.Requests().size(), 0u);
    EXPECT_FALSE(manager->CheckLocalAsset(Info({"../secret", "x.png"})));
    TextureAnswer photo;
    // Photo ids become file names too and are held to the same rule, with the failure still
    // reported to the handler.
    manager->GetPhotoAsset("../secret", photo.Handler());
    ASSERT_TRUE(StepUntil([&] { return photo.done; }));
    EXPECT_FALSE(photo.succeeded);
}

TEST_F(DataManagerTest, PhotoPagesAreReadAsPlainPngsAFrameLater)
{
    DataManager* manager = StartManager();
    // A bare PNG, unlike the catalogue pictures in the same folder, which are stored as CashImage
    // records.
    WriteBytes(Downloads() / "0f8fad5b-d9cb-469f-a165-70867728950e.png", MakePng(6, 6));
    TextureAnswer photo, missing;
    manager->GetPhotoAsset("0f8fad5b-d9cb-469f-a165-70867728950e", photo.Handler());
    manager->GetPhotoAsset("1f8fad5b-d9cb-469f-a165-70867728950e", missing.Handler());
    // The handler may not run inside the call, so a caller can finish its own set-up first. A
    // single frame is then enough for both answers, the missing file's included.
    EXPECT_FALSE(photo.done);
    Platform().Step();
    ASSERT_TRUE(photo.done && missing.done);
    ASSERT_TRUE(photo.succeeded);
    EXPECT_EQ(photo.texture->width(), 6);
    EXPECT_EQ(photo.texture->filterMode(), FilterMode::Point);
    EXPECT_FALSE(missing.succeeded);
}

TEST_F(DataManagerTest, NetworkComingBackIsAnnouncedOnceWithinAPoll)
{
    Reachability::SetOverride(true);
    DataManager* manager = StartManager();   // present at start: nothing is announced
    int announced = 0;
    manager->OnInternetAppeared.Subscribe([&announced] { ++announced; });
    // 200 frames at 30 a second are about 6.7 seconds, longer than one 5-second poll, so at least
    // one poll falls within them.
    Platform().StepFrames(200);
    EXPECT_EQ(announced, 0);
    Reachability::SetOverride(false);
    // The loss must last long enough for a poll to see it; a shorter gap could pass unnoticed and
    // the return would then be no change.
    Platform().StepFrames(200);
    Reachability::SetOverride(true);
    Platform().StepFrames(151);   // at most one 5-second poll at 30 frames a second
    EXPECT_EQ(announced, 1);
    // Another 20 seconds, or four polls, with the network present throughout: the announcement
    // belongs to the change, not to the state.
    Platform().StepFrames(600);
    EXPECT_EQ(announced, 1);
}

TEST(CashImage3D, CountsAreNumberedByUsedPaletteEntries)
{
    CashImage3D model(MakeVox());
    const std::vector<int> used = {3, 7, 200};
    // Indexed by palette entry, so it needs a slot for each of the 256 entries, while used lists
    // those that occur.
    std::vector<int> counts(256, 0);
    counts[3] = 10;
    counts[7] = 4;
    counts[200] = 1;
    model.InitWithStatistics(3, 4, 12, used, counts);
    // 13 is the length of (3, 4, 12): 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_FLOAT_EQ(model.GetCamSize(), 13.0f);
    EXPECT_EQ(model.CubesCount(), 15);
    ASSERT_TRUE(model.ColorsCount());
    // The keys are positions in the used list counted from 1, not palette entries: 3 becomes 1, 7
    // becomes 2 and 200 becomes 3. The total of 15 above is 10 + 4 + 1.
    EXPECT_EQ(*model.ColorsCount(), (std::map<int, int>{{1, 10}, {2, 4}, {3, 1}}));
    EXPECT_EQ(model.Position(), (SerializableVector3{0, 0, 0}));
    const Quaternion pose = model.Rotation().ToQuaternion();
    EXPECT_EQ(pose, Quaternion::Euler(22.0f, -35.0f, 0.0f));
}

namespace {
// A real PNG of 2 x 2 pixels whose header announces width x height.
std::vector<std::uint8_t> PngAnnouncing(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> png = MakePng(2, 2);
    for (int i = 0; i < 4; ++i) {
        // In a PNG the width starts at byte 16, after the 8-byte signature and the header chunk's
        // length and type, and the height follows at 20. Both are stored highest byte first, so
        // 8192 is written as 0, 0, 32, 0. The chunk's checksum is left as it was.
        png[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}
}  // namespace

TEST_F(DataManagerTest, PicturesLargerThanAnyCataloguePictureAreRefusedFromTheirHeader)
{
    // Cached pictures of 8 192 x 8 192 would take 256 MB each once decoded.
    ASSERT_TRUE(Serializer::SaveToFile((Downloads() / "dog.png").string(), CashImage(PngAnnouncing(8192, 8192))));
    // A server picture of 1 500 x 1 000 pixels: a real PNG, just too large.
    RgbaImage large{1500, 1000, std::vector<std::uint8_t>(std::size_t{1500} * 1000 * 4, 200)};
    // 1500 x 1000 is 1 500 000 pixels, above the limit of 1 048 576, though each side alone looks
    // ordinary. The limit is thus on the area.
    server.Serve("/pictures/big.png", LoopbackResponse{.body = AsText(EncodePng(large)), .contentType = "image/png"});
    // A photo page file of 17 MiB (sparse), more than the PNG of any picture.
    const std::filesystem::path photo = Downloads() / "1f8fad5b-d9cb-469f-a165-70867728950e.png";
    WriteBytes(photo, MakePng(2, 2));
    // Growing the file adds zeros after a complete small PNG, so its start still looks right and
    // its length is what must refuse it: 17 825 792 bytes against 16 777 216.
    std::filesystem::resize_file(photo, std::uintmax_t{17} << 20);

    UseServer(server.Url("/"));
    DataManager* manager = StartManager();
    QuietLog log;
    TextureAnswer dog, big, page;
    manager->GetImageAsset(Info(ServerEntries[2]), dog.Handler());
    manager->GetImageAsset(Info({"big", "pictures/big.png"}), big.Handler());
    manager->GetPhotoAsset("1f8fad5b-d9cb-469f-a165-70867728950e", page.Handler());
    ASSERT_TRUE(StepUntil([&] { return dog.done && big.done && page.done; }));
    // The refused cache is fetched again and replaced by the server's picture.
    ASSERT_TRUE(dog.succeeded);
    // Width 5 is the server's picture; the refused cache record held a 2 x 2 one behind its
    // altered header.
    EXPECT_EQ(dog.texture->width(), 5);
    EXPECT_TRUE(log.Contains("the cached picture dog.png is 8192 x 8192 pixels, over the limit of 1048576 pixels"));
    EXPECT_FALSE(big.succeeded);
    // A refused download must leave no file behind, or the next load would find it in the cache.
    EXPECT_FALSE(std::filesystem::exists(Downloads() / "big.png"));
    EXPECT_TRUE(log.Contains("is 1500 x 1000 pixels, over the limit"));
    EXPECT_FALSE(page.succeeded);
    EXPECT_TRUE(log.Contains("over the limit of 16777216 bytes for it"));
}
