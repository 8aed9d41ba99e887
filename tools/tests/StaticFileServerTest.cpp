#include "tools/content-server/StaticFileServer.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

// Debian's libcpp-httplib is compiled with these; the header must see the same.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {
// A served folder with a catalogue, a picture in a subfolder, a hidden file,
// and a secret next to it that must never be reachable.
class ServedFolder {
public:
    ServedFolder()
    {
        std::filesystem::create_directories(m_dir / "root" / "pictures");
        WriteTextFile(m_dir / "root" / "images.xml", "<ImagesInfo/>");
        WriteTextFile(m_dir / "root" / "pictures" / "cat.png", std::string("\x89PNG\r\n\x1a\n", 8) + "cells");
        WriteTextFile(m_dir / "root" / "pictures" / "cat.png.vox", "VOX ");
        WriteTextFile(m_dir / "root" / ".hidden", "not for players");
        WriteTextFile(m_dir / "secret.txt", "outside the root");
        std::filesystem::create_symlink(m_dir / "secret.txt", m_dir / "root" / "link.txt");
        m_root = std::filesystem::canonical(m_dir / "root").string();
    }
    const std::string& Root() const { return m_root; }
private:
    TempDir m_dir;
    std::string m_root;
};

// The server running on its own thread for the length of a test.
class RunningServer {
public:
    explicit RunningServer(const std::string& root)
        : m_server(root, [this](const std::string& line) {
              std::lock_guard<std::mutex> lock(m_mutex);
              m_lines.push_back(line);
              m_logged.notify_all();
          })
    {
        if (!m_server.Bind(0)) return;
        m_thread = std::thread([this] { m_server.Run(); });
    }
    ~RunningServer()
    {
        m_server.Stop();
        if (m_thread.joinable()) m_thread.join();
    }
    int Port() const { return m_server.Port(); }
    // The server logs a request after its reply has gone out, so the last line
    // may come a moment after the client has its answer.
    std::vector<std::string> WaitForLines(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_logged.wait_for(lock, std::chrono::seconds(5), [&] { return m_lines.size() >= count; });
        return m_lines;
    }
private:
    std::mutex m_mutex;
    std::condition_variable m_logged;
    std::vector<std::string> m_lines;
    StaticFileServer m_server;
    std::thread m_thread;
};
}  // namespace

TEST(StaticFileServer, ResolvesOnlyPathsThatStayInsideTheRoot)
{
    ServedFolder folder;
    const std::string& root = folder.Root();
    const struct { const char* path; std::optional<std::string> expected; } cases[] = {
        {"/images.xml", root + "/images.xml"},
        {"/pictures/cat.png", root + "/pictures/cat.png"},
        {"//pictures//cat.png", root + "/pictures/cat.png"},
        {"/pictures/none.png", root + "/pictures/none.png"},   // resolved; the server answers 404
        {"/../secret.txt", std::nullopt},
        {"/pictures/../../secret.txt", std::nullopt},
        {"/pictures/../images.xml", std::nullopt},   // any ".." is refused, even one that stays inside
        {"/.hidden", std::nullopt},
        {"/./images.xml", std::nullopt},
        {"/link.txt", std::nullopt},   // a link that leads outside
        {"/pictures\\..\\..\\secret.txt", std::nullopt},
        {"images.xml", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResolveServedPath(root, c.path), c.expected);
    }
}

TEST(StaticFileServer, ContentTypesFollowTheFileEnding)
{
    EXPECT_EQ(ContentTypeFor("/a/images.xml"), "application/xml; charset=utf-8");
    EXPECT_EQ(ContentTypeFor("cat.png"), "image/png");
    EXPECT_EQ(ContentTypeFor("duck.png.vox"), "application/octet-stream");
    EXPECT_EQ(ContentTypeFor("photo.jpg"), "image/jpeg");
    EXPECT_EQ(ContentTypeFor("README"), "application/octet-stream");
}

TEST(StaticFileServer, ServesFilesAndRefusesPathsOutsideTheRoot)
{
    ServedFolder folder;
    RunningServer server(folder.Root());
    ASSERT_GT(server.Port(), 0);
    httplib::Client client("127.0.0.1", server.Port());

    const auto picture = client.Get("/pictures/cat.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(picture->body, std::string("\x89PNG\r\n\x1a\n", 8) + "cells");

    const auto catalogue = client.Get("/images.xml?v=2");   // a query is ignored
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->status, 200);
    EXPECT_EQ(catalogue->body, "<ImagesInfo/>");

    const auto head = client.Head("/pictures/cat.png.vox");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->body, "");

    const struct { const char* path; int status; } refusals[] = {
        {"/pictures/missing.png", 404}, {"/pictures", 404},     {"/", 404},
        {"/../secret.txt", 403},        {"/%2e%2e/secret.txt", 403}, {"/pictures/%2E%2E/%2E%2E/secret.txt", 403},
        {"/.hidden", 403},              {"/link.txt", 403},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.path);
        const auto reply = client.Get(r.path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, r.status);
        EXPECT_EQ(reply->body.find("outside the root"), std::string::npos);
    }

    // One line a request, naming the method, the path and the status. Requests
    // are logged from the server's threads, so the order is not fixed.
    const std::vector<std::string> lines = server.WaitForLines(3u + std::size(refusals));
    EXPECT_EQ(lines.size(), 3u + std::size(refusals));
    const auto count = [&lines](const std::string& fragment) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    };
    EXPECT_EQ(count("server: 127.0.0.1 "), long(lines.size()));
    EXPECT_EQ(count("GET /pictures/cat.png 200 13 bytes"), 1);
    EXPECT_EQ(count("HEAD /pictures/cat.png.vox 200"), 1);
    EXPECT_EQ(count("GET /../secret.txt 403"), 2);   // the path as decoded, so "%2e%2e" shows as ".."
    EXPECT_EQ(count(" 404 "), 3);
}

TEST(StaticFileServer, ARootThatIsNoFolderOrABusyPortIsAnError)
{
    ServedFolder folder;
    {
        QuietLog log;
        StaticFileServer server(folder.Root() + "/images.xml", nullptr);
        EXPECT_FALSE(server.Bind(0));
        EXPECT_TRUE(log.Contains("is not a folder"));
        EXPECT_FALSE(server.Run());
    }
    RunningServer first(folder.Root());
    ASSERT_GT(first.Port(), 0);
    QuietLog log;
    StaticFileServer second(folder.Root(), nullptr);
    EXPECT_FALSE(second.Bind(first.Port()));
    EXPECT_TRUE(log.Contains("cannot bind 127.0.0.1:" + std::to_string(first.Port())));
}
