/*
 * Checks the Http loader against a small server on this machine and against local files. Http::Get
 * starts a request, and the test calls Http::Poll until the request is done; completions run from
 * Poll, so without polling nothing finishes. The fixture gives each test its own server, whose
 * replies can be delayed, split into pieces or sent without a length, and cancels whatever is
 * still pending afterwards. Expected failures are read from the request itself through Succeeded,
 * Error and StatusCode.
 */
#include "engine/net/Http.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
// A bound, not a measurement: a loader that never finishes fails the test instead of hanging it.
constexpr auto MaxWait = 5s;

// Asks the condition before each Poll, so a condition that already holds returns without polling
// and one that records values sees the state between polls. Returns false once MaxWait has passed.
// The short sleep keeps the loop from taking a whole processor core.
bool PollUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + MaxWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Http::Poll();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// True means only that the request has ended, not that it succeeded, so callers check Succeeded()
// separately.
bool PollUntilDone(const HttpRequest& request)
{
    return PollUntil([&request] { return request.IsDone(); });
}

// All 256 byte values, four times over: 1024 bytes with zeros in the middle, which would expose
// any handling of the body as a C string.
std::string BinaryWithZeros()
{
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

// The repeating alphabet makes a lost, doubled or swapped piece visible in a comparison, unlike a
// body of one letter.
std::string Filled(std::size_t bytes)
{
    std::string text(bytes, 'x');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

class HttpTest : public ::testing::Test {
protected:
    // Runs before the fixture's server is destroyed, so requests are cancelled while their server
    // still exists. The loader's state is shared by the whole process, and a leftover request
    // would also disturb tests that compare PendingCount.
    void TearDown() override { Http::CancelAll(); }   // nothing carries over into the next test
    LoopbackServer server;
};
}  // namespace

TEST_F(HttpTest, BodiesArriveWhole)
{
    const struct { const char* name; std::string body; const char* contentType; } cases[] = {
        {"text", "red=1;green=2\n", "text/plain"},
        {"binary with zeros", BinaryWithZeros(), "application/octet-stream"},
        {"empty", "", "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Serving the same path again replaces the reply, so each case fetches its own body from
        // one URL.
        server.Serve("/body", LoopbackResponse{.body = c.body, .contentType = c.contentType});
        const auto request = Http::Get(server.Url("/body"));
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_TRUE(request->Succeeded()) << request->Error();
        EXPECT_EQ(request->Error(), "");
        EXPECT_EQ(request->StatusCode(), 200);
        EXPECT_EQ(request->Text(), c.body);
        EXPECT_EQ(request->Bytes(), std::vector<std::uint8_t>(c.body.begin(), c.body.end()));
        EXPECT_EQ(request->BytesReceived(), c.body.size());
        // Also holds for the empty body, where dividing received bytes by total bytes would give
        // no usable number: a finished request reports exactly 1.
        EXPECT_EQ(request->Progress(), 1.0f);
        EXPECT_EQ(request->Url(), server.Url("/body"));
    }
}

TEST_F(HttpTest, ErrorStatusFailsWithStatusAndErrorPage)
{
    const struct { int status; const char* error; } cases[] = {{400, "HTTP 400"}, {404, "HTTP 404"}, {500, "HTTP 500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server.Serve("/page", LoopbackResponse{.status = c.status, .body = "<html>no such page</html>", .contentType = "text/html"});
        const auto request = Http::Get(server.Url("/page"));
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->StatusCode(), c.status);
        EXPECT_EQ(request->Error(), c.error);
        // The body of an error reply is kept although the request failed, so callers must check
        // Succeeded() before they use Text() as content.
        EXPECT_EQ(request->Text(), "<html>no such page</html>");
    }
}

TEST_F(HttpTest, StatusBelow400WithoutBodySucceeds)
{
    server.Serve("/none", LoopbackResponse{.status = 204});
    const auto request = Http::Get(server.Url("/none"));
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 204);
    EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(HttpTest, StalledOrSlowReplyTimesOut)
{
    // In the first two cases the stall limit of 1 s has to end the request, as the 30 s total lies
    // far beyond MaxWait. In the third, ten pieces with 200 ms between them take nearly 2 s: no
    // pause comes near the 10 s stall limit, but the total of 0.5 s is exceeded.
    const struct { const char* name; LoopbackResponse response; HttpOptions options; } cases[] = {
        {"no answer at all", {.body = "late", .delay = 10s}, {.timeoutSeconds = 30, .stallSeconds = 1}},
        {"body stops halfway", {.body = Filled(2000), .pieceBytes = 1000, .pause = 10s}, {.timeoutSeconds = 30, .stallSeconds = 1}},
        {"steady but too slow overall", {.body = Filled(100), .pieceBytes = 10, .pause = 200ms}, {.timeoutSeconds = 0.5, .stallSeconds = 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/slow", c.response);
        const auto request = Http::Get(server.Url("/slow"), c.options);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Error(), "timed out");
    }
}

TEST_F(HttpTest, RefusedConnectionFailsWithoutStatus)
{
    // Starting a server and letting it go yields a port number on which nothing listens any more,
    // so the connection is refused at once instead of timing out.
    int closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    const auto request = Http::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/catalogue.xml");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_FALSE(request->Succeeded());
    // 0 stands for "no HTTP reply came", which sets this apart from an error status sent by a
    // server.
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_NE(request->Error(), "");
    EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(HttpTest, ResponseHeadersAreReadableInAnyCase)
{
    server.Serve("/catalogue.xml", LoopbackResponse{.body = "<images/>",
                                                    .contentType = "application/xml",
                                                    .headers = {{"X-Catalogue-Version", "7"}, {"X-Tag", "a"}, {"X-Tag", "b"}}});
    const auto request = Http::Get(server.Url("/catalogue.xml"));
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Header("x-catalogue-version"), "7");
    EXPECT_EQ(request->Header("X-CATALOGUE-VERSION"), "7");
    EXPECT_EQ(request->Header("Content-Type"), "application/xml");
    // A header sent twice is joined in order of arrival with ", " instead of keeping just one of
    // them.
    EXPECT_EQ(request->Header("x-tag"), "a, b");
    EXPECT_EQ(request->Header("x-missing"), std::nullopt);
    EXPECT_EQ(request->ResponseHeaders().count("x-catalogue-version"), 1u);
    EXPECT_EQ(request->ResponseHeaders().count("X-Catalogue-Version"), 0u);   // the map holds lower-case names
}

TEST_F(HttpTest, RequestsCarryTheUserAgentSetAndNoneBeforeOne)
{
    server.Serve("/a", LoopbackResponse{.body = "a"});
    const auto anonymous = Http::Get(server.Url("/a"));
    ASSERT_TRUE(PollUntilDone(*anonymous));
    Http::SetUserAgent("Game/2");
    const auto named = Http::Get(server.Url("/a"));
    ASSERT_TRUE(PollUntilDone(*named));
    // The user agent is process-wide, so it is set back to empty for the tests that follow.
    Http::SetUserAgent("");

    const std::vector<LoopbackRequest> requests = server.Requests();
    // The first request was finished before the second began, so index 0 is surely the one without
    // a user agent.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].headers.count("user-agent"), 0u);
    ASSERT_EQ(requests[1].headers.count("user-agent"), 1u);
    EXPECT_EQ(requests[1].headers.at("user-agent"), "Game/2");
}

TEST_F(HttpTest, RedirectIsFollowedAndOnlyTheLastResponseIsKept)
{
    // Both replies carry X-Hop. If the headers of the first hop were kept, the result would be
    // joined to "old, new", as repeated headers are, instead of "new".
    server.Serve("/old", LoopbackResponse{.status = 302, .body = "moved", .headers = {{"Location", "/new"}, {"X-Hop", "old"}}});
    server.Serve("/new", LoopbackResponse{.body = "final", .headers = {{"X-Hop", "new"}}});
    const auto request = Http::Get(server.Url("/old"));
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), "final");
    EXPECT_EQ(request->Header("x-hop"), "new");
    EXPECT_EQ(server.RequestCount("/new"), 1);
}

TEST_F(HttpTest, RefusedTargetsFail)
{
    server.Serve("/loop", LoopbackResponse{.status = 302, .headers = {{"Location", "/loop"}}});
    TempDir dir;
    WriteTextFile(dir / "secret.txt", "local");
    // Http::Get accepts a file URL given directly, but a server's redirect must not lead to one.
    // The check on Text() below makes sure that the file's content didn't arrive along with the
    // failure.
    server.Serve("/to-file", LoopbackResponse{.status = 302, .headers = {{"Location", Http::FileUrl((dir / "secret.txt").string())}}});
    const struct { const char* name; std::string url; } cases[] = {
        {"endless redirects", server.Url("/loop")},
        {"redirect to a local file", server.Url("/to-file")},
        {"scheme the loader does not speak", "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = Http::Get(c.url);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_NE(request->Error(), "");
        EXPECT_NE(request->Text(), "local");
    }
    // The loop has to be ended by a limit on redirects, not merely by the time limit, so the
    // server may see only a handful of requests.
    EXPECT_LE(server.RequestCount("/loop"), 10);
}

TEST_F(HttpTest, ProgressFollowsTheAnnouncedLength)
{
    // 4000 bytes go out as two halves 300 ms apart, and polling about every 2 ms catches the state
    // between them. With a known length that is 2000 / 4000 = 0.5; without one no fraction can be
    // worked out, so no value between 0 and 1 may appear.
    const struct { const char* name; bool chunked; bool expectMiddle; } cases[] = {
        {"length announced", false, true},
        {"length unknown", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/picture.png", LoopbackResponse{.body = Filled(4000), .pieceBytes = 2000, .pause = 300ms, .chunked = c.chunked});
        const auto request = Http::Get(server.Url("/picture.png"));
        std::vector<float> seen;
        bool sawPartialBody = false;
        // Samples the progress on each round and takes the last sample in the same round that ends
        // the wait.
        ASSERT_TRUE(PollUntil([&] {
            seen.push_back(request->Progress());
            if (!request->IsDone() && request->BytesReceived() > 0) sawPartialBody = true;
            return request->IsDone();
        }));
        ASSERT_TRUE(request->Succeeded()) << request->Error();
        EXPECT_TRUE(sawPartialBody);
        // Sorted samples mean that progress never runs backwards, which would make a progress bar
        // jump.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        const bool sawMiddle = std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; });
        EXPECT_EQ(sawMiddle, c.expectMiddle);
        EXPECT_EQ(request->Progress(), 1.0f);
    }
}

TEST_F(HttpTest, BodyOverTheLimitFails)
{
    // The limit itself is still allowed: 1000 bytes pass and 5000 fail. In the chunked case the
    // size isn't known beforehand, so it can only be noticed by counting what arrives.
    const struct { const char* name; std::size_t bytes; bool chunked; bool succeeds; } cases[] = {
        {"announced, over", 5000, false, false},
        {"unannounced, over", 5000, true, false},
        {"exactly the limit", 1000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/big", LoopbackResponse{.body = Filled(c.bytes), .pieceBytes = 500, .chunked = c.chunked});
        const auto request = Http::Get(server.Url("/big"), HttpOptions{.maxBodyBytes = 1000});
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Succeeded(), c.succeeds) << request->Error();
        if (c.succeeds) {
            EXPECT_EQ(request->BytesReceived(), c.bytes);
        } else {
            EXPECT_EQ(request->Error(), "reply larger than 1000 bytes");
            // The part received before the limit was passed is thrown away, so nobody can mistake
            // it for a whole body.
            EXPECT_TRUE(request->Bytes().empty());
        }
    }
}

TEST_F(HttpTest, FileUrlsReadThePackageFolder)
{
    TempDir dir;
    WriteTextFile(dir / "images.xml", "<images/>");
    // Space, '#' and '%' all have a meaning in URLs or are not allowed there. Unescaped, '#' would
    // start a fragment and cut the name short.
    WriteTextFile(dir / "pack #1 100%.txt", "odd name");
    const std::string images = (dir / "images.xml").string();
    constexpr std::size_t Plenty = 1000;
    // "<images/>" is 9 bytes long, so a limit of 9 succeeds and 8 fails, the same inclusive rule
    // as for HTTP bodies. An empty host or "localhost" means this machine; other hosts are
    // refused, although the path after them exists here.
    const struct { const char* name; std::string url; std::size_t limit; bool succeeds; std::string text; } cases[] = {
        {"plain path", "file://" + images, Plenty, true, "<images/>"},
        {"name that needs escaping", Http::FileUrl((dir / "pack #1 100%.txt").string()), Plenty, true, "odd name"},
        {"missing file", Http::FileUrl((dir / "missing.xml").string()), Plenty, false, ""},
        {"folder", Http::FileUrl(dir.Path().string()), Plenty, false, ""},
        {"this machine by name", "file://localhost" + images, Plenty, true, "<images/>"},
        {"query and fragment are no part of the name", Http::FileUrl(images) + "?v=2#top", Plenty, true, "<images/>"},
        {"another machine", "file://example.invalid" + images, Plenty, false, ""},
        {"no path", "file://localhost", Plenty, false, ""},
        {"exactly the limit", Http::FileUrl(images), 9, true, "<images/>"},
        {"over the limit", Http::FileUrl(images), 8, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = Http::Get(c.url, HttpOptions{.maxBodyBytes = c.limit});
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Succeeded(), c.succeeds) << request->Error();
        EXPECT_EQ(request->Text(), c.text);
        EXPECT_EQ(request->Error().empty(), c.succeeds);
        // Files have no HTTP status, so it stays 0 on success too; success can't be judged by the
        // status alone.
        EXPECT_EQ(request->StatusCode(), 0);
    }
}

TEST_F(HttpTest, CompletionRunsExactlyOnceAndOnlyFromPoll)
{
    TempDir dir;
    WriteTextFile(dir / "a.txt", "from disk");
    server.Serve("/a", LoopbackResponse{.body = "from server"});
    const struct { const char* name; std::string url; std::string text; } cases[] = {
        {"http", server.Url("/a"), "from server"},
        {"file", Http::FileUrl((dir / "a.txt").string()), "from disk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::string textSeen;
        bool doneWhenCalled = false;
        const auto request = Http::Get(c.url, [&](const HttpRequest& done) {
            ++calls;
            textSeen = done.Text();
            doneWhenCalled = done.IsDone();
        });
        // No Poll has run since Get, so neither the completion nor IsDone may have changed yet,
        // not even for a local file that could be read at once.
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(PollUntil([&] { return calls > 0; }));
        // Further polls after the end would reveal a completion that is called again.
        for (int extra = 0; extra < 5; ++extra) Http::Poll();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(doneWhenCalled);
        EXPECT_EQ(textSeen, c.text);
    }
}

TEST_F(HttpTest, DroppedRequestStillCompletes)
{
    server.Serve("/a", LoopbackResponse{.body = "kept alive"});
    std::string textSeen;
    // The returned handle is dropped at once; the loader itself must keep the request alive until
    // its completion has run.
    Http::Get(server.Url("/a"), [&](const HttpRequest& done) { textSeen = done.Text(); });
    // Watches without owning: while the request is pending, only the loader's own reference keeps
    // this pointer from expiring.
    std::weak_ptr<HttpRequest> watched = Http::Get(server.Url("/a"));
    EXPECT_EQ(Http::PendingCount(), 2u);
    EXPECT_FALSE(watched.expired());
    ASSERT_TRUE(PollUntil([] { return Http::PendingCount() == 0; }));
    EXPECT_EQ(textSeen, "kept alive");
    EXPECT_TRUE(watched.expired());   // the loader lets go once it is done
}

TEST_F(HttpTest, FrameLoopPollsDownloads)
{
    server.Serve("/a", LoopbackResponse{.body = "via the frame"});
    const auto request = Http::Get(server.Url("/a"));
    const auto deadline = std::chrono::steady_clock::now() + MaxWait;
    // PollUntil would call Http::Poll itself and hide a missing hook, so this loop runs only the
    // frame's Poll phase.
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
        FrameHooks::Run(FramePhase::Poll);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "via the frame");
}

TEST_F(HttpTest, CancelAllEndsPendingRequestsWithoutCompletions)
{
    server.Serve("/slow", LoopbackResponse{.body = "late", .delay = 10s});
    int calls = 0;
    const auto request = Http::Get(server.Url("/slow"), [&](const HttpRequest&) { ++calls; });
    // A few polls let the transfer get under way, so the cancellation meets a request in progress,
    // still waiting for a reply that is 10 s off.
    for (int frame = 0; frame < 5; ++frame) Http::Poll();
    Http::CancelAll();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Error(), "cancelled");
    EXPECT_EQ(Http::PendingCount(), 0u);
    // Polling on after the cancellation would bring up any completion that was merely put off
    // rather than dropped.
    for (int frame = 0; frame < 5; ++frame) Http::Poll();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, CancelInsideACompletionSilencesTheOthers)
{
    TempDir dir;
    WriteTextFile(dir / "a.txt", "a");
    int calls = 0;
    // Both requests share this handler, so the order in which they finish doesn't matter: the
    // first call cancels the other, and calls must stay at 1.
    const auto cancelling = [&](const HttpRequest&) {
        ++calls;
        Http::CancelAll();
    };
    // Both local reads finish in the same Poll; whichever answers first cancels the other's answer.
    Http::Get(Http::FileUrl((dir / "a.txt").string()), cancelling);
    Http::Get(Http::FileUrl((dir / "a.txt").string()), cancelling);
    ASSERT_TRUE(PollUntil([&] { return calls > 0 && Http::PendingCount() == 0; }));
    for (int frame = 0; frame < 5; ++frame) Http::Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, ThrowingCompletionIsLoggedAndOthersStillAnswer)
{
    server.Serve("/a", LoopbackResponse{.body = "a"});
    LogCapture log;
    Log::SetEcho(false);
    int calls = 0;
    Http::Get(server.Url("/a"), [&](const HttpRequest&) { ++calls; throw std::runtime_error("broken handler"); });
    // A second throwing handler shows that the first exception neither leaves Poll nor stops the
    // remaining requests from being answered.
    Http::Get(server.Url("/a"), [&](const HttpRequest&) { ++calls; throw std::runtime_error("broken handler"); });
    // EXPECT instead of ASSERT, so that echoing is switched on again below even when the wait
    // fails.
    EXPECT_TRUE(PollUntil([&] { return calls == 2; }));
    Log::SetEcho(true);
    EXPECT_EQ(log.Count("broken handler"), 2);
}

TEST_F(HttpTest, ProxySettingsNeverApplyToLoopback)
{
    int deadProxyPort = 0;
    {
        LoopbackServer gone;
        deadProxyPort = gone.Port();
    }
    const std::string deadProxy = "http://127.0.0.1:" + std::to_string(deadProxyPort);
    // Points to a port where nothing listens, so a request sent through the proxy would fail.
    // no_proxy names only another host; the exception for loopback therefore has to come from the
    // loader itself.
    setenv("http_proxy", deadProxy.c_str(), 1);
    setenv("no_proxy", "example.invalid", 1);
    server.Serve("/a", LoopbackResponse{.body = "direct"});
    const auto request = Http::Get(server.Url("/a"));
    // The result is kept and checked only after both variables are removed, as a failing ASSERT
    // returns at once and would leave them set for later tests.
    const bool done = PollUntilDone(*request);
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    ASSERT_TRUE(done);
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), "direct");
}
