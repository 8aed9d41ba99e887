#pragma once
#include "engine/net/HttpRequest.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct HttpOptions {
    double timeoutSeconds = 30;   // the whole request, connecting included; 0 or less: no limit
    double stallSeconds = 10;     // no byte arriving for this long, answer or body, fails the request; 0 or less: no check
    std::size_t maxBodyBytes = 256u * 1024u * 1024u;   // a longer reply fails instead of filling the memory
};

// HTTP(S) GET and file:// reads through one shared loader. Nothing blocks: transfers
// advance in Poll, which the frame loop runs at FramePhase::Poll once the first
// request has started, and finished requests answer there, on the main thread.
// A request stays alive until it is done even when its caller lets go of it.
// Certificates are verified, a few redirects are followed, and loopback addresses
// never go through a proxy. A file:// read is read whole by the next Poll
// without curl; libcurl is loaded with the first request to a server. Main
// thread only.
class Http {
public:
    using Completion = std::function<void(const HttpRequest&)>;

    static std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});
    // onDone runs exactly once, from Poll, when the request is done (never from inside Get);
    // a request ended by CancelAll never calls it.
    static std::shared_ptr<HttpRequest> Get(std::string url, Completion onDone, HttpOptions options = {});

    static void Poll();
    // Ends every pending request as failed with "cancelled", without calling their
    // completions (their owners may be going away).
    static void CancelAll();
    static std::size_t PendingCount();   // started and not done yet

    // Sent with every request started from now on; empty, as at the start: no User-Agent header.
    static void SetUserAgent(std::string userAgent);

    // Starts loading libcurl on a thread of its own, for a run that will ask a
    // server soon: its first request then need not wait for the load.
    static void LoadAhead();

    // "file://" and the absolute path, percent-encoded where a URL needs it.
    static std::string FileUrl(const std::string& path);
};
