#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Task.h"
#include "src/core/SceneSingleton.h"
#include "src/data/CashImage.h"
#include "src/data/CashImage3D.h"
#include "src/data/ImageInfo.h"
#include "src/data/ImagesInfo.h"

class ServerConnector;
class Texture2D;

// The one owner of the picture catalogue and the one entry point for every
// picture, model and photo page. The catalogue comes from memory, the packaged
// copy, the cached copy and the content server; pictures and models come from
// the downloads folder, the package, then the server, and every fetch is
// decoded before it is cached there, so a picture once seen opens offline.
// A picture's reading, decoding and caching are done on the file thread
// (FileWork) when the game runs it; every answer arrives through a callback on
// the main thread.
class DataManager : public SceneSingleton<DataManager> {
public:
    using CatalogueHandler = std::function<void(const ImagesInfo&)>;
    using TextureHandler = std::function<void(bool, std::shared_ptr<Texture2D>)>;
    using ModelHandler = std::function<void(bool, std::shared_ptr<CashImage3D>)>;

    Event<> OnInternetAppeared;

    // Starts the connector's reachability poll and relays its network-back event.
    void Init();
    // The catalogue: at once from memory unless forced; otherwise the packaged
    // copy, then the cached copy (not forced) and the server's, each answered
    // when it is not the same length as what was answered before. A failed
    // server request keeps the catalogue and the cached copy as they were.
    void GetImages(bool force, CatalogueHandler handler);
    std::optional<ImageInfo> GetImageInfo(const std::string& imageId) const;
    // Whether the picture's PNG is cached, so it can be shown offline.
    bool CheckLocalAsset(const ImageInfo& imageInfo) const;
    // Exactly one answer: (true, texture) or (false, null).
    void GetImageAsset(ImageInfo imageInfo, TextureHandler handler);
    // Exactly one answer when a handler is given; without one the model is only fetched into the cache.
    void GetImageAsset3D(ImageInfo imageInfo, ModelHandler handler = {});
    // Deletes the downloaded copy of a model that turned out not to load, so
    // the next opening fetches it again.
    void ForgetCachedModel(const ImageInfo& imageInfo);
    // A photo page's plain PNG in the downloads folder, one frame later.
    void GetPhotoAsset(std::string id, TextureHandler handler);
    // The picture under a saved work: the catalogue picture when it has a Url,
    // else the photo page of its id.
    void GetWorkPicture(const ImageInfo& imageInfo, TextureHandler handler);

    // The connector in the scene; without one the manager adds its own to its object.
    void SetServerConnector(ServerConnector* connector);
    ServerConnector* GetServerConnector();

    const std::optional<ImagesInfo>& AllImages() const { return m_imagesInfo; }
    bool ServerError = false;
    bool ServerAvailable() const;
    bool Inited = false;

private:
    Routine GetImagesListCoroutine(bool force, CatalogueHandler handler, std::optional<ImagesInfo> before);
    Routine GetImageAssetCoroutine(ImageInfo imageInfo, TextureHandler handler);
    Routine GetImageAsset3DCoroutine(ImageInfo imageInfo, ModelHandler handler);
    Routine GetPhotoAssetCoroutine(std::string id, TextureHandler handler);
    // The downloads folder's copy, else the package's; none when neither reads.
    template <typename T>
    Task<std::optional<T>> SearchForLocalFileCoroutine(std::string fileName);
    Routine LocalCatalogueCoroutine(CatalogueHandler handler);
    void OnServerCatalogue(ImagesInfo catalogue, const CatalogueHandler& handler);

    Handle<ServerConnector> m_serverConnector;
    std::optional<ImagesInfo> m_imagesInfo;
};
