#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "src/data/ImageInfo.h"
#include "src/data/ImagesInfo.h"

class HttpRequest;

// Every load the catalogue owner needs: files packaged with the game (read
// through the HTTP loader with file:// addresses), GETs to the content server,
// and a reachability poll that announces a network coming back. No cache, no
// queue: every request is its own routine and answers its handler once.
// A catalogue request that fails (no network, no server address, an error
// status, a "Fatal error" page, a document that does not read) answers its
// failure handler, never the catalogue handler: the packaged copy is not the
// server's answer.
class ServerConnector : public Component {
public:
    using LoadHandler = std::function<void(const HttpRequest&)>;
    using CatalogueHandler = std::function<void(ImagesInfo)>;
    using BytesHandler = std::function<void(bool, std::vector<std::uint8_t>)>;
    using TextHandler = std::function<void(bool, std::string, std::map<std::string, std::string>)>;
    using NotFoundHandler = std::function<void()>;

    Event<> OnInternetAppeared;

    // Starts the reachability poll: checks at once, then every 5 seconds of game time.
    void Init();
    void AppearInternet() { OnInternetAppeared.Invoke(); }

    void LoadStreamingAsset(std::string url, LoadHandler handler);
    // The packaged catalogue. A missing or unreadable one calls only notFound (when given).
    void GetLocalStreamData(CatalogueHandler handler, NotFoundHandler notFound = {});
    // A packaged file by path relative to the package folder: (true, bytes), or
    // (false, empty) for an empty file; notFound when it is missing or the path is not safe.
    void GetLocalStreamData(std::string path, BytesHandler handler, NotFoundHandler notFound);

    // The server's catalogue. failed runs instead of handler when there is no answer to give.
    void GetImagesList(CatalogueHandler handler, NotFoundHandler failed = {});
    // The packaged file at the entry's Url, else GET base address + Url.
    void GetImageAsset(ImageInfo info, BytesHandler handler);
    // The same with Url + ".vox".
    void GetImageAsset3D(ImageInfo info, BytesHandler handler);

    // GET url as text: a transport error or a reply containing "Fatal error" is a failure.
    void SendDirectServerRequestForTextResponse(std::string url, TextHandler handler);
    // GET url as bytes; a timeout above 0 gives up (false) after that many seconds of frames.
    void SendDirectServerRequestForBinaryResponse(std::string url, BytesHandler handler, float timeout);

    // Accounts and push tokens are not used by this game; the handlers are not called.
    void CreateUser(const std::string& uid, std::function<void(bool)> handler);
    void SendPushToken(const std::string& uid, const std::string& password, const std::string& pushUserId,
                       std::function<void(bool)> handler);

private:
    Routine ReachabilityCoroutine();
    Routine LoadStreamingAssetCoroutine(std::string url, LoadHandler handler);
    Routine LocalCatalogueCoroutine(CatalogueHandler handler, NotFoundHandler notFound);
    Routine LocalFileCoroutine(std::string path, BytesHandler handler, NotFoundHandler notFound);
    Routine ImagesListCoroutine(CatalogueHandler handler, NotFoundHandler failed);
    Routine AssetLadderCoroutine(ImageInfo info, std::string suffix, BytesHandler handler);
    Routine TextRequestCoroutine(std::string url, TextHandler handler);
    Routine BinaryRequestCoroutine(std::string url, BytesHandler handler, float timeout);

    bool m_internetAvailable = false;
    bool m_createUserRequest = false;
};
