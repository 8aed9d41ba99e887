/*
 * Answers HTTP requests from one folder, turning each request path into a real file path before
 * the file is opened. Bind makes the root canonical, registers the handler and the logger, and
 * takes the port; only after that can Run enter httplib's loop, which holds its caller until the
 * loop ends. Serve picks the answer, and the logger writes a line from the finished response. Stop
 * is called from another thread and works with Run through two atomic flags in Impl; the
 * destructor calls it too, so the loop has ended before Impl is freed.
 */
#include "tools/content-server/StaticFileServer.h"

#include "engine/core/Log.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {
constexpr const char* Host = "127.0.0.1";
constexpr auto StopRetry = std::chrono::milliseconds(1);

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test comes first, since the unsigned subtraction would wrap for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Compares whole path components, so "/srv/content-old" is not inside "/srv/content", as a plain
// string prefix test would have it. The root counts as inside itself.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path)
{
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == path.end() || *r != *p) return false;
    return true;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}
}  // namespace

std::optional<std::string> ResolveServedPath(const std::string& root, std::string_view requestPath)
{
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    std::filesystem::path path = root;
    std::size_t start = 1;
    // The "<=" lets a path ending in '/' run one more round with an empty segment, which is
    // skipped: "/a/" and "/a" name the same path, and "/" names the root.
    while (start <= requestPath.size()) {
        std::size_t end = requestPath.find('/', start);
        if (end == std::string_view::npos) end = requestPath.size();
        const std::string_view segment = requestPath.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        // A NUL would cut the name short in the system call, and a backslash is a separator on
        // some systems. front() needs the empty segments gone already.
        if (segment.front() == '.' || segment.find('\\') != std::string_view::npos ||
            segment.find('\0') != std::string_view::npos)
            return std::nullopt;
        // A segment never starts with '/', so this appends; an absolute right-hand side would
        // replace the whole path.
        path /= std::string(segment);
    }
    // A link inside the folder may point anywhere; judge where it really leads.
    std::error_code error;
    // Resolves links in the part that exists and keeps the rest as written, so a missing file
    // still gives a path and Serve can answer 404 instead of 403.
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    if (error || !IsInside(std::filesystem::path(root), real)) return std::nullopt;
    return real.string();
}

std::string ContentTypeFor(std::string_view path)
{
    static const std::pair<std::string_view, std::string_view> types[] = {
        {".xml", "application/xml; charset=utf-8"}, {".png", "image/png"},
        {".jpg", "image/jpeg"},                     {".jpeg", "image/jpeg"},
        {".json", "application/json"},              {".txt", "text/plain; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},      {".vox", "application/octet-stream"},
    };
    // The match is on the very end and by case: "duck.png.vox" is a .vox, and "fox.PNG" gets the
    // fallback type.
    for (const auto& [ending, type] : types)
        if (EndsWith(path, ending)) return std::string(type);
    return "application/octet-stream";
}

// The state that request threads share. Bind settles root before the loop starts, so they read it
// without a lock; calls to logLine go through logMutex.
struct StaticFileServer::Impl {
    httplib::Server server;
    std::string root;
    LogLine logLine;
    std::mutex logMutex;
    bool isBound = false;
    std::atomic<bool> isStopRequested{false};
    std::atomic<bool> isRunning{false};

    void Write(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logLine) logLine(line);
    }

    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        const auto path = ResolveServedPath(root, request.path);
        if (!path) {
            response.status = 403;
            response.set_content("forbidden\n", "text/plain");
            return;
        }
        std::error_code error;
        // False for a missing file, a folder and a failed query alike, so all three are answered
        // 404.
        if (!std::filesystem::is_regular_file(*path, error)) {
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        }
        // The file was there a moment ago but may not open, for example without read permission;
        // that is a 500.
        const auto bytes = ReadFile(*path);
        if (!bytes) {
            response.status = 500;
            response.set_content("unreadable\n", "text/plain");
            return;
        }
        response.status = 200;
        response.set_content(*bytes, ContentTypeFor(*path).c_str());
    }
};

StaticFileServer::StaticFileServer(std::string root, LogLine logLine) : m_impl(std::make_unique<Impl>())
{
    m_impl->root = std::move(root);
    m_impl->logLine = std::move(logLine);
}

StaticFileServer::~StaticFileServer() { Stop(); }

bool StaticFileServer::Bind(int port)
{
    std::error_code error;
    // canonical fails for a path that does not exist. ResolveServedPath compares against this
    // result, so a root with links or ".." left in it would make every file look outside.
    const std::filesystem::path root = std::filesystem::canonical(m_impl->root, error);
    if (error || !std::filesystem::is_directory(root, error)) {
        Log::Error("server: root \"" + m_impl->root + "\" is not a folder (" + error.message() + "); nothing is served");
        return false;
    }
    m_impl->root = root.string();
    if (port < 0 || port > 65535) {
        Log::Error("server: port " + std::to_string(port) + " is outside 0 to 65535; nothing is served");
        return false;
    }

    // httplib shares ports (SO_REUSEPORT) by default; a second server on a busy
    // port would then silently take half the requests. Reusing the address is
    // enough to restart at once after a stop.
    m_impl->server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    // The handlers hold a plain pointer to Impl. It stays valid because the server that keeps them
    // is itself a member of Impl.
    Impl* impl = m_impl.get();
    m_impl->server.Get(R"(/.*)", [impl](const httplib::Request& request, httplib::Response& response) {
        impl->Serve(request, response);
    });
    m_impl->server.set_logger([impl](const httplib::Request& request, const httplib::Response& response) {
        impl->Write("server: " + request.remote_addr + " " + request.method + " " + request.path + " " +
                    std::to_string(response.status) + " " + std::to_string(response.body.size()) + " bytes");
    });

    if (port == 0) {
        const int bound = m_impl->server.bind_to_any_port(Host);
        if (bound <= 0) {
            Log::Error("server: no free port on 127.0.0.1; nothing is served");
            return false;
        }
        // Keeps the number the system chose, so that Port() can tell the caller where to connect.
        m_port = bound;
    } else {
        if (!m_impl->server.bind_to_port(Host, port)) {
            Log::Error("server: cannot bind 127.0.0.1:" + std::to_string(port) + " (in use?); nothing is served");
            return false;
        }
        m_port = port;
    }
    m_impl->isBound = true;
    return true;
}

bool StaticFileServer::Run()
{
    if (!m_impl->isBound) {
        Log::Error("server: Run before a successful Bind; nothing is served");
        return false;
    }
    // The order matters: Run sets isRunning before it reads isStopRequested, and Stop sets
    // isStopRequested before it reads isRunning. Whichever way the threads interleave, either Run
    // sees the request and skips the loop, or Stop sees a running server and waits for it.
    m_impl->isRunning = true;
    const bool served = m_impl->isStopRequested || m_impl->server.listen_after_bind();
    m_impl->isRunning = false;
    return served;
}

void StaticFileServer::Stop()
{
    m_impl->isStopRequested = true;
    // httplib ignores a stop that comes before its loop has started, and must
    // not be stopped twice: wait for the loop, stop it once, wait for Run to end.
    bool isStopSent = false;
    while (m_impl->isRunning) {
        if (!isStopSent && m_impl->server.is_running()) {
            m_impl->server.stop();
            isStopSent = true;
        }
        std::this_thread::sleep_for(StopRetry);
    }
}
