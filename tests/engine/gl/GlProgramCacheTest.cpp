/*
 * Checks that linked GL programs are kept as files between starts, that a stored file which no
 * longer fits is compiled over, and that an unusable folder still leaves drawing intact. The
 * fixture points the cache at a folder before any window exists, and a restart inside a test makes
 * a new platform over that same folder. The inode of a stored file tells whether it was used or
 * replaced, and the first picture drawn serves as the reference for later ones. The cache folder
 * is static state, so whatever sets it here puts it back to the empty string afterwards.
 */
#include "engine/render/gl/GlProgramCache.h"
#include "tests/engine/gl/GlTest.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<char>;

Bytes ReadBytes(const std::filesystem::path& path)
{
    // Stream buffer iterators take the bytes raw, with no whitespace skipped. A file that can't be
    // opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    // Truncating writes into the existing file, so its inode stays and the damage can't pass for a
    // replacement. The temporary stream closes at the end of the statement, so the bytes are in
    // the file by then.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each stored program's file with its inode: a program linked from its file
// leaves the file alone, one compiled again replaces it with a new one.
std::map<std::string, ino_t> StoredFiles(const std::filesystem::path& folder)
{
    std::map<std::string, ino_t> files;
    // directory_iterator would throw on a missing folder; an empty map lets the caller's own check
    // fail instead.
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat info {};
        if (entry.path().extension() == ".glprogram" && ::stat(entry.path().c_str(), &info) == 0)
            files[entry.path().filename().string()] = info.st_ino;
    }
    return files;
}

// The first occurrence of text in bytes changed in its first character.
void ChangeFirst(Bytes& bytes, const std::string& text)
{
    // Flipping bit 0x20 changes one byte and keeps the length: 'm' (0x6d) becomes 'M' (0x4d), '#'
    // (0x23) becomes 0x03. When the text isn't found, the assertion below leaves only this helper,
    // with the failure recorded.
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    ASSERT_NE(at, bytes.end()) << text;
    *at = static_cast<char>(*at ^ 0x20);
}
}  // namespace

class GlProgramStore : public GlTest {
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, which makes the context, so the folder is known from the
        // context's first program on.
        GlProgramCache::SetFolder(Folder().string());
        GlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so IsSkipped is asked first;
        // otherwise Supported would be called without a context.
        if (!IsSkipped() && !GlProgramCache::Supported()) GTEST_SKIP() << "this driver hands out no program binaries";
    }
    void TearDown() override
    {
        GlTest::TearDown();
        GlProgramCache::SetFolder("");
    }

    std::filesystem::path Folder() const { return m_dir / "programs"; }

    // A later start of the game: a new window and context.
    void Restart()
    {
        // Reset first, because the assignment in SetUp would build the new platform while the old
        // one still lived. The base SetUp is called by name, which leaves the cache folder as it
        // is.
        m_platform.reset();
        GlTest::SetUp();
    }

    // A textured quad over a cleared screen, drawn and read back.
    std::shared_ptr<Texture2D> DrawScene()
    {
        // The four texels differ from each other and from the blue background, so a flipped or
        // wrongly sampled quad shows up in the pixels.
        OrthoCamera(1.0f, Color::blue);
        auto texture = std::make_shared<Texture2D>(2, 2);
        texture->SetPixels32(std::vector<Color32>{{255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}, {255, 255, 255, 255}});
        texture->SetFilterMode(FilterMode::Point);
        texture->Apply();
        Quad({0, 0, 0}, 0.5f, Unlit(texture));
        return DrawAndReadScreen();
    }

    static void ExpectSamePixels(const Texture2D& actual, const Texture2D& expected)
    {
        // Tolerance 0 asks for equal red, green and blue. The loop stops at the first difference,
        // since a wrong picture could otherwise report up to 4096 failures.
        for (int y = 0; y < ScreenPixels; ++y)
            for (int x = 0; x < ScreenPixels; ++x)
                if (!Near(actual.GetPixel32(x, y), expected.GetPixel32(x, y), 0)) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << Near(actual.GetPixel32(x, y), expected.GetPixel32(x, y), 0).message();
                    return;
                }
    }

    // As a member it outlives each restart within a test, which is how a later start finds the
    // earlier one's files.
    TempDir m_dir;
};

TEST_F(GlProgramStore, ALaterStartLinksTheStoredProgramsWithoutCompilingAndDrawsTheSame)
{
    const auto compiled = DrawScene();
    const auto stored = StoredFiles(Folder());
    // Without this, two empty maps would compare equal below and prove nothing.
    ASSERT_FALSE(stored.empty());

    Restart();
    ExpectSamePixels(*DrawScene(), *compiled);
    EXPECT_EQ(StoredFiles(Folder()), stored);   // linked from the files: none was written again
}

TEST_F(GlProgramStore, AFileThatIsNotTheProgramsIsCompiledOverAndReplaced)
{
    const auto compiled = DrawScene();
    const auto stored = StoredFiles(Folder());
    ASSERT_FALSE(stored.empty());
    // The first four cases change the file's length. The others keep it, so lengths alone can't
    // give them away: the last overwrites the final 64 bytes in place. A null message leaves the
    // log text unchecked; only the error count still applies.
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* logged;   // a line the start logs, or none
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "is damaged"},
        {"cut in its header", [](Bytes& b) { b.resize(10); }, "is damaged"},
        {"cut in the binary", [](Bytes& b) { b.resize(b.size() - 16); }, "is damaged"},
        {"longer than its fields", [](Bytes& b) { b.push_back('x'); }, "is damaged"},
        {"another file kind", [](Bytes& b) { ChangeFirst(b, "mondrake GL program"); }, "is damaged"},
        {"made by another driver", [](Bytes& b) { ChangeFirst(b, "OpenGL ES"); }, nullptr},
        {"made from other texts", [](Bytes& b) { ChangeFirst(b, "#version 300 es"); }, nullptr},
        {"a binary the driver refuses", [](Bytes& b) { std::fill(b.end() - 64, b.end(), '\x5a'); }, "does not take"},
    };
    // Each case damages the files that the case before it had rewritten, so it starts from good
    // ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, inode] : StoredFiles(Folder())) {
            Bytes bytes = ReadBytes(Folder() / name);
            c.damage(bytes);
            WriteBytes(Folder() / name, bytes);
        }
        // Taken after the damage and before the restart, so a different inode below can only come
        // from the restart.
        const auto damaged = StoredFiles(Folder());
        QuietLog log;
        Restart();
        ExpectSamePixels(*DrawScene(), *compiled);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(log.ErrorCount(), 0);
        // Compiled again and stored afresh: the next start links them from the new files.
        const auto rewritten = StoredFiles(Folder());
        // Equal counts, together with at(), which throws on an unknown name, show that each
        // program was stored again under its old file name with nothing left beside it.
        EXPECT_EQ(rewritten.size(), stored.size());
        for (const auto& [name, inode] : rewritten) EXPECT_NE(inode, damaged.at(name)) << name;
        Restart();
        DrawScene();
        EXPECT_EQ(StoredFiles(Folder()), rewritten);
    }
}

TEST_F(GlProgramStore, AFolderThatCannotBeMadeOnlyCostsTheCompile)
{
    m_platform.reset();
    // A regular file holding the folder's path keeps a directory from being created there.
    WriteTextFile(Folder(), "a file where the folder would go");
    QuietLog log;
    GlTest::SetUp();
    const auto screen = DrawScene();
    // At 32 pixels to a world unit the quad spans pixels 16 to 47, so 20, 20 lies on the red first
    // texel and 2, 2 on the background.
    EXPECT_TRUE(Near(screen->GetPixel32(20, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(screen->GetPixel32(2, 2), {0, 0, 255, 255}));
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder()));
}

TEST(GlProgramFolder, HoldsProgramsOnlyWithAStoredProgramFileInIt)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "empty");
    std::filesystem::create_directories(dir / "others");
    WriteTextFile(dir / "others" / "notes.txt", "not a program");
    std::filesystem::create_directories(dir / "others" / "sub.glprogram");   // a folder, not a file
    std::filesystem::create_directories(dir / "stored");
    // The text is no real program, yet the folder counts as holding one: the name and being a
    // regular file are enough.
    WriteTextFile(dir / "stored" / "0123456789abcdef.glprogram", "a program");
    const struct {
        std::string folder;
        bool holds;
    } cases[] = {
        {"", false},
        {(dir / "missing").string(), false},
        {(dir / "empty").string(), false},
        {(dir / "others").string(), false},
        {(dir / "stored").string(), true},
    };
    for (const auto& c : cases) {
        GlProgramCache::SetFolder(c.folder);
        EXPECT_EQ(GlProgramCache::HoldsPrograms(), c.holds) << c.folder;
    }
    GlProgramCache::SetFolder("");
}
