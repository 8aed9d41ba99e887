/*
 * Fetches catalogues, pictures and plain responses in coroutines and reports each result through a
 * callback. Public methods only start a routine; the routine waits for its HTTP request, checks
 * the result and then calls a handler, if one was given. Packaged files go through the same
 * request type by way of a file URL. Picture assets are looked for in the package first and on the
 * content server second, while the catalogue has a separate method for each source. A polling loop
 * started by Init watches for the network coming back.
 */
#include "src/data/ServerConnector.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/InternetConnection.h"
#include "src/data/PathChecks.h"
#include "src/data/Serializer.h"

#include <memory>

namespace {
constexpr float ReachabilityPollSeconds = 5.0f;
// Searched for anywhere in a response, case-sensitively, because a server can deliver an error
// page as a successful reply.
constexpr std::string_view FatalErrorMark = "Fatal error";

bool HasFatalError(const std::string& text) { return text.find(FatalErrorMark) != std::string::npos; }

// Url (and suffix) of an entry when it may be joined to a folder or base address; logged when not.
std::optional<std::string> SafeAssetPath(const ImageInfo& info, const std::string& suffix)
{
    // The suffix is added before the check, so the path that is tested is the one that gets
    // joined: "cats/1" with ".vox" is tested as "cats/1.vox". HasUrl is asked separately because a
    // missing Url would otherwise leave just the suffix, which is not empty.
    const std::string url = info.GetUrl().value_or("") + suffix;
    if (info.HasUrl() && PathChecks::IsSafeRelativeUrl(url)) return url;
    Log::Error("data: the picture " + info.IdText() + " has the Url \"" + info.GetUrl().value_or("") +
               "\", which is not a relative path; it is not fetched");
    return std::nullopt;
}
}  // namespace

// Call once: each call starts another endless loop working on the same flag.
void ServerConnector::Init() { StartRoutine(ReachabilityCoroutine()); }

Routine ServerConnector::ReachabilityCoroutine()
{
    for (;;) {
        const bool available = InternetConnection::IsAvailable();
        // Acts on changes only, so AppearInternet runs once per return of the network and not at
        // every poll. Losing the network just updates the flag.
        if (available != m_internetAvailable) {
            m_internetAvailable = available;
            if (available) AppearInternet();
        }
        co_await WaitSeconds(ReachabilityPollSeconds);   // game time, like every wait of the game
    }
}

void ServerConnector::LoadStreamingAsset(std::string url, LoadHandler handler)
{
    StartRoutine(LoadStreamingAssetCoroutine(std::move(url), std::move(handler)));
}

// Parameters are taken by value, here and in the other routines, because the coroutine outlives
// the call that started it and references to the caller's arguments could dangle.
Routine ServerConnector::LoadStreamingAssetCoroutine(std::string url, LoadHandler handler)
{
    Log::Info("load streaming asset");
    const std::shared_ptr<HttpRequest> request = Http::Get(url);
    co_await WaitFor(request);
    if (!request->Succeeded()) Log::Info("not found " + url + " " + request->Error());
    else Log::Info("OK " + url);
    // The handler runs after failures too and must check Succeeded itself. It receives a reference
    // to a request this routine holds, so it should copy whatever it needs later.
    if (handler) handler(*request);
}

void ServerConnector::GetLocalStreamData(CatalogueHandler handler, NotFoundHandler notFound)
{
    StartRoutine(LocalCatalogueCoroutine(std::move(handler), std::move(notFound)));
}

// Calls at most one of the two callbacks: notFound when the file cannot be fetched or does not
// parse, handler with the parsed catalogue otherwise.
Routine ServerConnector::LocalCatalogueCoroutine(CatalogueHandler handler, NotFoundHandler notFound)
{
    const std::string path = AppPathsConfig::StreamingAssetsPath() + AppPathsConfig::ImagesFile();
    Log::Info("Local stream asset: " + path);
    const std::shared_ptr<HttpRequest> request = Http::Get(Http::FileUrl(path));
    co_await WaitFor(request);
    if (!request->Succeeded()) {
        Log::Error("data: the packaged catalogue \"" + path + "\" could not be read (" + request->Error() + "); there is no catalogue to show");
        if (notFound) notFound();
        co_return;
    }
    std::optional<ImagesInfo> catalogue = Serialization::Serializer::LoadFromTextStream<ImagesInfo>(request->Text());
    if (!catalogue) {
        if (notFound) notFound();   // the reader logged why
        co_return;
    }
    Log::Info("imagesInfo count = " + std::to_string(catalogue->Count));
    if (handler) handler(std::move(*catalogue));
}

void ServerConnector::GetLocalStreamData(std::string path, BytesHandler handler, NotFoundHandler notFound)
{
    StartRoutine(LocalFileCoroutine(std::move(path), std::move(handler), std::move(notFound)));
}

// A failed read goes to notFound, whereas a file that was read but is empty goes to handler with
// false, so callers must deal with both.
Routine ServerConnector::LocalFileCoroutine(std::string path, BytesHandler handler, NotFoundHandler notFound)
{
    // Checked before the join, so that a path which is not relative never reaches the file
    // request.
    if (!PathChecks::IsSafeRelativeUrl(path)) {
        Log::Error("data: the packaged path \"" + path + "\" is not a relative path; it is not read");
        if (notFound) notFound();
        co_return;
    }
    const std::string joined = AppPathsConfig::StreamingAssetsPath() + path;
    Log::Info("Local stream asset: " + joined);
    const std::shared_ptr<HttpRequest> request = Http::Get(Http::FileUrl(joined));
    co_await WaitFor(request);
    if (!request->Succeeded()) {
        if (notFound) notFound();
        co_return;
    }
    if (handler) handler(!request->Bytes().empty(), request->Bytes());
}

void ServerConnector::GetImagesList(CatalogueHandler handler, NotFoundHandler failed)
{
    StartRoutine(ImagesListCoroutine(std::move(handler), std::move(failed)));
}

// Every early exit calls failed and hands over no catalogue, so the caller can keep the one it
// has. An empty host counts as having no server and is handled like a missing network.
Routine ServerConnector::ImagesListCoroutine(CatalogueHandler handler, NotFoundHandler failed)
{
    Log::Info("GetImagesList begin");
    if (!InternetConnection::IsAvailable() || AppPathsConfig::Host().empty()) {
        Log::Info(std::string("GetImagesList: ") + (AppPathsConfig::Host().empty() ? "no content server is set" : "no network") +
                  "; the catalogue stays as it is");
        if (failed) failed();
        co_return;
    }
    const std::string url = AppPathsConfig::Host() + AppPathsConfig::ImagesFile();
    Log::Info("GetImagesList InternetConnection.IsAvailable url " + url);
    const std::shared_ptr<HttpRequest> request = Http::Get(url);
    co_await WaitFor(request);
    // The body is searched only when the request succeeded; the warning below uses the same test
    // to choose between the error page and the transport error.
    if (!request->Succeeded() || HasFatalError(request->Text())) {
        Log::Warning(url + " not found" + (request->Succeeded() ? std::string(" (the server answered a \"Fatal error\" page)")
                                                                 : " (" + request->Error() + ")"));
        if (failed) failed();
        co_return;
    }
    std::optional<ImagesInfo> catalogue = Serialization::Serializer::LoadFromTextStream<ImagesInfo>(request->Text());
    if (!catalogue) {
        Log::Error("data: the catalogue from " + url + " does not read as a catalogue; the catalogue stays as it is");
        if (failed) failed();
        co_return;
    }
    if (handler) handler(std::move(*catalogue));
}

void ServerConnector::GetImageAsset(ImageInfo info, BytesHandler handler)
{
    // The empty suffix requests the Url exactly as the entry gives it; the 3D variant requests the
    // same Url with ".vox" appended.
    StartRoutine(AssetLadderCoroutine(std::move(info), "", std::move(handler)));
}

void ServerConnector::GetImageAsset3D(ImageInfo info, BytesHandler handler)
{
    StartRoutine(AssetLadderCoroutine(std::move(info), ".vox", std::move(handler)));
}

// Tries the package, then the content server, and calls the handler once on whichever exit is
// taken. The flag is true only when bytes arrived, so an empty file is reported as a failure.
Routine ServerConnector::AssetLadderCoroutine(ImageInfo info, std::string suffix, BytesHandler handler)
{
    const std::optional<std::string> path = SafeAssetPath(info, suffix);
    if (!path) {
        if (handler) handler(false, {});
        co_return;
    }
    const std::string packaged = AppPathsConfig::StreamingAssetsPath() + *path;
    Log::Info("Local stream asset: " + packaged);
    const std::shared_ptr<HttpRequest> local = Http::Get(Http::FileUrl(packaged));
    co_await WaitFor(local);
    // Any successful local read ends the search, even an empty one; the server is asked only when
    // the packaged file could not be fetched.
    if (local->Succeeded()) {
        if (handler) handler(!local->Bytes().empty(), local->Bytes());
        co_return;
    }
    // Being offline or having no host is reported to the handler without a log entry, unlike a
    // failed download.
    if (!InternetConnection::IsAvailable() || AppPathsConfig::Host().empty()) {
        if (handler) handler(false, {});
        co_return;
    }
    const std::string url = AppPathsConfig::Host() + *path;
    const std::shared_ptr<HttpRequest> remote = Http::Get(url);
    co_await WaitFor(remote);
    if (!remote->Succeeded()) {
        Log::Warning(url + " not found (" + remote->Error() + ")");
        if (handler) handler(false, {});
        co_return;
    }
    if (handler) handler(!remote->Bytes().empty(), remote->Bytes());
}

void ServerConnector::SendDirectServerRequestForTextResponse(std::string url, TextHandler handler)
{
    StartRoutine(TextRequestCoroutine(std::move(url), std::move(handler)));
}

// A transport failure and a fatal error page look the same to the handler: false, with empty text
// and headers. Only the log tells them apart.
Routine ServerConnector::TextRequestCoroutine(std::string url, TextHandler handler)
{
    const std::shared_ptr<HttpRequest> request = Http::Get(url);
    co_await WaitFor(request);
    Log::Info("SendDirectServerRequestForTextResponse ");
    if (!request->Succeeded()) {
        Log::Warning(request->Error());
        if (handler) handler(false, {}, {});
        co_return;
    }
    std::string text = request->Text();
    if (HasFatalError(text)) {
        Log::Warning("SendDirectServerRequestForTextResponse error " + text);
        if (handler) handler(false, {}, {});
        co_return;
    }
    Log::Info("SendDirectServerRequestForTextResponse OK");
    if (handler) handler(true, std::move(text), request->ResponseHeaders());
}

void ServerConnector::SendDirectServerRequestForBinaryResponse(std::string url, BytesHandler handler, float timeout)
{
    StartRoutine(BinaryRequestCoroutine(std::move(url), std::move(handler), timeout));
}

// A timeout of zero or less means no limit of its own, and the routine simply waits for the
// request to finish.
Routine ServerConnector::BinaryRequestCoroutine(std::string url, BytesHandler handler, float timeout)
{
    const std::shared_ptr<HttpRequest> request = Http::Get(url);
    if (timeout > 0.0f) {
        while (!request->IsDone()) {
            co_await WaitFrame();
            // Counts down by frame time: a timeout of 1 second at 0.25 seconds per frame reaches 0
            // after the fourth frame and gives up there.
            timeout -= Time::DeltaTime();
            // Completion is tested again after the frame, so a response that arrives in the same
            // frame as the deadline is still delivered.
            if (!request->IsDone() && timeout <= 0.0f) {
                if (handler) handler(false, {});
                co_return;
            }
        }
    }
    // After the timed loop the request is already done; without a timeout this is the whole wait.
    co_await WaitFor(request);
    if (!request->Succeeded()) {
        Log::Warning(request->Error());
        if (handler) handler(false, {});
        co_return;
    }
    // Unlike the asset routines, an empty body still counts as success here, so the handler must
    // check the size if it needs data.
    if (handler) handler(true, request->Bytes());
}

void ServerConnector::CreateUser(const std::string&, std::function<void(bool)>) {}

void ServerConnector::SendPushToken(const std::string&, const std::string&, const std::string&, std::function<void(bool)>) {}
