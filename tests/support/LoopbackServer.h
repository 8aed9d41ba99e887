#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a handler sees of a request.
struct LoopbackRequest {
    std::string method{};
    std::string path{};                               // without the query
    std::map<std::string, std::string> query{};
    std::map<std::string, std::string> headers{};     // names lower-cased
};

// What a handler answers. The timing fields make a slow or stalling server:
// delay holds the whole reply back; pieceBytes > 0 sends the body in pieces with
// pause before every piece after the first. Waits end early when the server stops,
// so a test never hangs on its own server.
struct LoopbackResponse {
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers{};
    std::chrono::milliseconds delay{0};
    std::size_t pieceBytes = 0;
    std::chrono::milliseconds pause{0};
    bool chunked = false;   // no Content-Length: the client cannot know the length
};

// An HTTP server on 127.0.0.1, on a free port, answering GET requests from its own
// threads, one request per connection. Handlers may be added at any time; a path
// without one answers 404. The destructor stops the server and waits for its threads.
class LoopbackServer {
public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest&)>;

    LoopbackServer();   // listening once it returns; a failure to start fails the test and leaves Port() 0
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path = "/") const;   // "http://127.0.0.1:<port>" + path

    // Exact path match; a later handler for the same path replaces the earlier one.
    // Handlers run on the server's threads: share data with the test through atomics or locks.
    void Handle(const std::string& path, Handler handler);
    void Serve(const std::string& path, LoopbackResponse response);   // the same answer every time

    std::vector<LoopbackRequest> Requests() const;   // in arrival order
    int RequestCount(const std::string& path) const;

private:
    struct Server;
    std::unique_ptr<Server> m_server;   // the HTTP library stays out of this header
    int m_port = 0;
};
