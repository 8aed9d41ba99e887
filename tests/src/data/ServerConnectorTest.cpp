/*
 * Runs ServerConnector against a local loopback server and checks what its callbacks report. A
 * test registers replies by path, sends a request and then steps frames, because answers arrive
 * while the platform is stepped and not inside the send call. The last test needs no server: it
 * switches reachability by hand and counts announcements under slowed game time.
 */
#include "src/data/ServerConnector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/src/data/DataFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
class ServerConnectorTest : public DataFixture {
protected:
    ServerConnector* MakeConnector() { return GameObject::Create("ServerConnector")->AddComponent<ServerConnector>(); }
    LoopbackServer server;
};
}  // namespace

TEST_F(ServerConnectorTest, TextRepliesWithFatalErrorAreFailures)
{
    const struct { const char* name; LoopbackResponse reply; bool succeeded; } cases[] = {
        {"plain answer", LoopbackResponse{.body = "all good", .headers = {{"X-Answer", "42"}}}, true},
        {"fatal error page", LoopbackResponse{.body = "<b>Fatal error</b>: Allowed memory size exhausted"}, false},
        {"server error", LoopbackResponse{.status = 503, .body = "busy"}, false},
    };
    ServerConnector* connector = MakeConnector();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/text", c.reply);
        bool done = false, succeeded = false;
        std::string text;
        std::map<std::string, std::string> headers;
        connector->SendDirectServerRequestForTextResponse(server.Url("/text"),
            [&](bool ok, std::string body, std::map<std::string, std::string> replyHeaders) {
                done = true;
                succeeded = ok;
                text = std::move(body);
                headers = std::move(replyHeaders);
            });
        ASSERT_TRUE(StepUntil([&] { return done; }));
        EXPECT_EQ(succeeded, c.succeeded);
        // On failure the callback gets an empty text, so an error page never reaches the caller as
        // content.
        EXPECT_EQ(text, c.succeeded ? c.reply.body : "");
        if (c.succeeded) {
            // The server sends X-Answer and the lookup is in lower case: header names reach the
            // callback lowercased.
            EXPECT_EQ(headers["x-answer"], "42");
        }
    }
}

TEST_F(ServerConnectorTest, BinaryRequestGivesUpAfterItsTimeout)
{
    server.Serve("/slow", LoopbackResponse{.body = "late", .delay = 2s});
    server.Serve("/empty", LoopbackResponse{.body = ""});
    ServerConnector* connector = MakeConnector();
    int slowAnswers = 0, emptyAnswers = 0;
    bool slowOk = true, emptyOk = false;
    connector->SendDirectServerRequestForBinaryResponse(server.Url("/slow"), [&](bool ok, std::vector<std::uint8_t>) {
        ++slowAnswers;
        slowOk = ok;
    }, 0.2f);
    connector->SendDirectServerRequestForBinaryResponse(server.Url("/empty"), [&](bool ok, std::vector<std::uint8_t> bytes) {
        ++emptyAnswers;
        // A negative limit, passed below, must not make the request give up at once.
        emptyOk = ok && bytes.empty();   // an empty body is a success here, unlike the picture ladder
    }, -1.0f);
    Platform().StepFrames(7);   // 0.23 s of frames: past the limit, long before the reply
    EXPECT_EQ(slowAnswers, 1);
    EXPECT_FALSE(slowOk);
    ASSERT_TRUE(StepUntil([&] { return emptyAnswers == 1; }));
    EXPECT_TRUE(emptyOk);
    // Steps on to catch a second callback for the request that already timed out; each request may
    // answer only once.
    StepFor(50ms);
    EXPECT_EQ(slowAnswers, 1);
}

TEST_F(ServerConnectorTest, TheReachabilityPollWaitsFiveSecondsOfGameTime)
{
    ServerConnector* connector = MakeConnector();
    connector->Init();   // the network is off at the first check
    int announced = 0;
    connector->OnInternetAppeared.Subscribe([&announced] { ++announced; });
    // Turned on only after Init has seen the network off, so the announcement must come from a
    // later poll and not from the first check.
    Reachability::SetOverride(true);
    Time::SetTimeScale(0.5f);
    Platform().StepFrames(160);   // 5.3 real seconds, 2.7 of game time
    EXPECT_EQ(announced, 0);
    // Altogether 310 frames of 1/30 s make about 10.3 s, which at half speed is about 5.2 s of
    // game time.
    Platform().StepFrames(150);   // past 5 seconds of game time
    EXPECT_EQ(announced, 1);
    // The scale is set on Time and not on the connector, so it is put back to normal here.
    Time::SetTimeScale(1.0f);
}
