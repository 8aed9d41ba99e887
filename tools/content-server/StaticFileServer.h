#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Serves the files of one folder over HTTP on 127.0.0.1 (GET and HEAD), for the
// game's content server. Only regular files inside the folder are served: a path
// with a segment starting with '.' (so "..", and hidden files) is refused with
// 403, as is one that leads outside the folder through a link; anything else not
// there is 404. Every request gives one line to the log callback, which runs on
// the server's threads one line at a time.
class StaticFileServer {
public:
    using LogLine = std::function<void(const std::string&)>;

    StaticFileServer(std::string root, LogLine logLine);
    ~StaticFileServer();
    StaticFileServer(const StaticFileServer&) = delete;
    StaticFileServer& operator=(const StaticFileServer&) = delete;

    // Binds 127.0.0.1:port (0 takes a free port). A root that is not a folder,
    // or a port that cannot be bound, is logged and answered false.
    bool Bind(int port);
    int Port() const { return m_port; }
    // Serves until Stop; false when it was not bound or stopped with an error.
    bool Run();
    // From any thread but a request's own; returns once Run has ended (or at
    // once when it is not running), and a later Run returns at once.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_port = 0;
};

// The file a request path names under root, or nothing when the path must be
// refused. root must be canonical (absolute, no links). The file need not exist.
std::optional<std::string> ResolveServedPath(const std::string& root, std::string_view requestPath);
// The Content-Type of a served file, by its name's ending.
std::string ContentTypeFor(std::string_view path);
