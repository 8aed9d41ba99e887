/*
 * Runs a small HTTP server for tests on top of httplib. The constructor binds a port, starts the
 * accept thread and waits until it runs. Each GET request then goes through Server::Answer, which
 * records it, picks a handler by path and sends the reply whole or in pieces. The test and the
 * server's threads share the handlers, the recorded requests and the stop flag under one mutex.
 * The destructor raises that flag first, so that delayed replies give up before the thread is
 * joined.
 */
#include "tests/support/LoopbackServer.h"

// Debian's libcpp-httplib is compiled with these, and they change the layout of
// the structures its header declares: the header must see the same ones.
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
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// Counts sleeps of at least one millisecond each, so the real limit can be somewhat longer.
constexpr int StartWaitMilliseconds = 5000;

std::string Lowered(std::string text)
{
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

// Lives behind a unique_ptr, so its address stays fixed for the lambdas and threads that refer to
// it.
struct LoopbackServer::Server {
    httplib::Server http;
    std::thread thread;
    // Guards stopped, handlers and requests.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::string, Handler> handlers;
    std::vector<LoopbackRequest> requests;

    // False when the server stopped before the time was up.
    bool Wait(std::chrono::milliseconds duration)
    {
        std::unique_lock lock(mutex);
        // wait_for returns the value of stopped, hence the negation. If the server has already
        // stopped, this returns false without waiting.
        return !stopping.wait_for(lock, duration, [this] { return stopped; });
    }

    void Answer(const httplib::Request& in, httplib::Response& out);
};

void LoopbackServer::Server::Answer(const httplib::Request& in, httplib::Response& out)
{
    LoopbackRequest request{in.method, in.path, {}, {}};
    // emplace keeps the first of repeated names: "?a=1&a=2" leaves a as "1". The same goes for
    // headers.
    for (const auto& [name, value] : in.params) request.query.emplace(name, value);
    for (const auto& [name, value] : in.headers) request.headers.emplace(Lowered(name), value);

    Handler handler;
    {
        std::lock_guard lock(mutex);
        // Recorded before the handler is looked up, so requests answered with 404 count too.
        requests.push_back(request);
        if (const auto found = handlers.find(request.path); found != handlers.end()) handler = found->second;
    }
    LoopbackResponse response;
    // Runs on a copy and outside the lock, so a handler may call Handle or Requests without a
    // deadlock, and a slow one does not block other requests.
    if (handler) response = handler(request);
    else response = LoopbackResponse{.status = 404, .body = "not found"};

    if (response.delay.count() > 0 && !Wait(response.delay)) {
        out.status = 503;   // stopping: nobody is listening any more
        return;
    }
    out.status = response.status;
    for (const auto& [name, value] : response.headers) out.set_header(name, value);
    // Sent whole with its length; pause has no effect on this path.
    if (response.pieceBytes == 0 && !response.chunked) {
        out.set_content(response.body, response.contentType);
        return;
    }

    // The pieces are sent after Answer has returned, so the body needs shared ownership to outlive
    // the local response.
    const auto body = std::make_shared<const std::string>(std::move(response.body));
    // Chunked without a piece size sends the body as one piece. The minimum of 1 keeps the size
    // positive for an empty body.
    const std::size_t pieceBytes = response.pieceBytes > 0 ? response.pieceBytes : std::max<std::size_t>(body->size(), 1);
    const std::chrono::milliseconds pause = response.pause;
    const bool chunked = response.chunked;
    // offset counts what was sent already, so it tells the first piece from the later ones.
    auto sendPiece = [this, body, pieceBytes, pause, chunked](std::size_t offset, httplib::DataSink& sink) {
        if (offset > 0 && pause.count() > 0 && !Wait(pause)) return false;
        // With 10 bytes and pieces of 4, offsets 0, 4 and 8 send 4, 4 and 2 bytes, with a pause
        // before the second and third.
        const std::size_t bytes = std::min(pieceBytes, body->size() - offset);
        if (bytes > 0 && !sink.write(body->data() + offset, bytes)) return false;
        // A chunked reply announces no length, so its end must be signalled. An empty body gets
        // here on the first call.
        if (chunked && offset + bytes >= body->size()) sink.done();
        return true;
    };
    if (chunked)
        out.set_chunked_content_provider(response.contentType, sendPiece);
    else
        out.set_content_provider(body->size(), response.contentType,
                                 [sendPiece](std::size_t offset, std::size_t, httplib::DataSink& sink) { return sendPiece(offset, sink); });
}

LoopbackServer::LoopbackServer() : m_server(std::make_unique<Server>())
{
    Server& server = *m_server;
    // One request per connection: an idle kept-alive connection would hold the destructor back for seconds.
    server.http.set_keep_alive_max_count(1);
    // Matches every GET path, which leaves the choice between a handler and 404 to Answer.
    server.http.Get(".*", [&server](const httplib::Request& in, httplib::Response& out) { server.Answer(in, out); });
    const int port = server.http.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        ADD_FAILURE() << "loopback server: could not bind a port on 127.0.0.1";
        return;
    }
    server.thread = std::thread([&server] { server.http.listen_after_bind(); });
    // Until the accept loop runs, stop() would be ignored and the destructor would wait forever.
    for (int waited = 0; waited < StartWaitMilliseconds && !server.http.is_running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server.http.is_running()) {
        ADD_FAILURE() << "loopback server: port " << port << " bound but the server did not start";
        return;
    }
    // Set last, so a port other than 0 means the server was seen running.
    m_port = port;
}

LoopbackServer::~LoopbackServer()
{
    Server& server = *m_server;
    {
        // Changing the flag under the lock keeps a thread from missing the notification between
        // its check and its sleep.
        std::lock_guard lock(server.mutex);
        server.stopped = true;
    }
    server.stopping.notify_all();
    server.http.stop();
    // Not joinable if binding failed, since no thread was started then.
    if (server.thread.joinable()) server.thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::Handle(const std::string& path, Handler handler)
{
    std::lock_guard lock(m_server->mutex);
    // A request already being answered keeps the handler it copied; the new one applies from the
    // next lookup.
    m_server->handlers[path] = std::move(handler);
}

void LoopbackServer::Serve(const std::string& path, LoopbackResponse response)
{
    // Returns a fresh copy per request, so Answer can move the body out without emptying the
    // stored response.
    Handle(path, [response = std::move(response)](const LoopbackRequest&) { return response; });
}

std::vector<LoopbackRequest> LoopbackServer::Requests() const
{
    std::lock_guard lock(m_server->mutex);
    // Copied under the lock, so the caller can go through the list while new requests arrive.
    return m_server->requests;
}

int LoopbackServer::RequestCount(const std::string& path) const
{
    std::lock_guard lock(m_server->mutex);
    // The query is not part of the path, so "/a?x=1" counts for "/a".
    return static_cast<int>(std::count_if(m_server->requests.begin(), m_server->requests.end(),
                                          [&path](const LoopbackRequest& request) { return request.path == path; }));
}
