#include "src/data/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/FileWork.h"
#include "engine/io/Files.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/routine/Answer.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/InternetConnection.h"
#include "src/data/PathChecks.h"
#include "src/data/PictureLimits.h"
#include "src/data/Serializer.h"
#include "src/data/ServerConnector.h"
#include "src/data/VoxProbe.h"

#include <type_traits>

using Serialization::Serializer;

namespace {
constexpr const char* PictureSuffix = ".png";
constexpr const char* ModelSuffix = ".png.vox";
// Bounds of the cached files read back from the downloads folder. A PNG of the
// largest picture the game decodes (PictureLimits: 1 048 576 pixels) stays
// under 5 MB even uncompressed; a model of the format's largest size (256
// voxels a side, 4 bytes a voxel) is 64 MiB.
constexpr std::size_t MaxCachedPictureBytes = std::size_t{16} << 20;
constexpr std::size_t MaxCachedModelBytes = std::size_t{80} << 20;

// What a packaged-asset load or a server fetch answered.
struct FetchedBytes {
    bool succeeded = false;
    std::vector<std::uint8_t> bytes;
};

enum class AssetKind { Picture, Model };

// Asks the connector for a picture's PNG or a model's voxels; the wait gives
// up when the connector goes first.
Answer<FetchedBytes>::Awaiter FetchFromServer(ServerConnector& server, const ImageInfo& imageInfo, AssetKind kind)
{
    Answer<FetchedBytes> fetched;
    auto resolve = [fetched](bool succeeded, std::vector<std::uint8_t> bytes) {
        fetched.Resolve(FetchedBytes{succeeded, std::move(bytes)});
    };
    if (kind == AssetKind::Model) server.GetImageAsset3D(imageInfo, std::move(resolve));
    else server.GetImageAsset(imageInfo, std::move(resolve));
    const Handle<ServerConnector> connector = &server;
    const auto connectorGone = [connector] { return !connector.IsAlive(); };
    return fetched.Until(connectorGone);
}

// Reads a file of the package through the connector, as it reads every packaged asset.
Answer<FetchedBytes>::Awaiter LoadFromPackage(ServerConnector& server, const std::string& path)
{
    Answer<FetchedBytes> loaded;
    server.LoadStreamingAsset(Http::FileUrl(path), [loaded](const HttpRequest& request) {
        loaded.Resolve(FetchedBytes{request.Succeeded(), request.Bytes()});
    });
    const Handle<ServerConnector> connector = &server;
    const auto connectorGone = [connector] { return !connector.IsAlive(); };
    return loaded.Until(connectorGone);
}

// A handler is optional: a request without one only fills the cache.
template <typename Handler, typename Asset>
void Reply(const Handler& handler, bool succeeded, std::shared_ptr<Asset> asset)
{
    if (handler) handler(succeeded, std::move(asset));
}

// The Id of an entry when it may become a file name; logged when it may not.
std::optional<std::string> CacheName(const ImageInfo& info, const char* suffix)
{
    if (info.GetId() && PathChecks::IsPlainName(*info.GetId())) return *info.GetId() + suffix;
    Log::Error("data: the picture Id \"" + info.IdText() + "\" cannot be a file name; it is not loaded");
    return std::nullopt;
}

// A texture from PNG bytes, or null when they do not decode or announce more
// pixels than any picture has (what names the picture). Icons of models are
// smooth; pictures and photo pages keep hard cell edges.
std::shared_ptr<Texture2D> MakeTexture(const std::vector<std::uint8_t>& bytes, FilterMode filter, const std::string& what)
{
    if (!PictureLimits::CheckedPngSize(bytes, what)) return nullptr;
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24, false);
    if (!texture->LoadImage(bytes)) return nullptr;
    texture->SetFilterMode(filter);
    return texture;
}

FilterMode FilterFor(const ImageInfo& info) { return info.GetIs3D() ? FilterMode::Bilinear : FilterMode::Point; }

// A catalogue picture's record with its PNG decoded; no texture when the bytes do not decode.
struct DecodedPicture {
    CashImage record;
    std::shared_ptr<Texture2D> texture;
};

// The file thread reads and decodes pictures; the catalogue and models are read where they are asked for.
template <typename T>
constexpr bool ReadOffTheFrame = std::is_same_v<T, DecodedPicture>;

DecodedPicture Decoded(CashImage record, const std::string& fileName)
{
    // Point filtering here; the entry's own filter is set when the texture is handed over.
    std::shared_ptr<Texture2D> texture = MakeTexture(record.Bytes, FilterMode::Point, "the cached picture " + fileName);
    return DecodedPicture{std::move(record), std::move(texture)};
}

template <typename T>
std::optional<T> ReadCachedFile(const std::string& path, const std::string& fileName)
{
    if constexpr (std::is_same_v<T, ImagesInfo>) return Serializer::LoadFromTextFile<ImagesInfo>(path);
    else if constexpr (std::is_same_v<T, DecodedPicture>) {
        std::optional<CashImage> record = Serializer::LoadFromFile<CashImage>(path, MaxCachedPictureBytes);
        if (!record) return std::nullopt;
        return Decoded(std::move(*record), fileName);
    } else return Serializer::LoadFromFile<T>(path, MaxCachedModelBytes);
}

// The downloads folder's copy: none when it is not there or does not read (the reader logged why).
template <typename T>
std::optional<T> ReadDownloadedFile(const std::string& path, const std::string& fileName)
{
    if (!Files::Exists(path)) return std::nullopt;
    Log::Info("CheckDownloadedFile OK");
    return ReadCachedFile<T>(path, fileName);
}

template <typename T>
std::optional<T> DecodePackaged(const std::vector<std::uint8_t>& bytes, const std::string& fileName)
{
    if constexpr (std::is_same_v<T, ImagesInfo>)
        return Serializer::LoadFromTextStream<ImagesInfo>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    else if constexpr (std::is_same_v<T, DecodedPicture>) {
        std::optional<CashImage> record = Serializer::LoadFromStream<CashImage>(bytes);
        if (!record) return std::nullopt;
        return Decoded(std::move(*record), fileName);
    } else return Serializer::LoadFromStream<T>(bytes);
}

// A fetched picture: checked by decoding it, written to its cache file, read
// back, and the texture made from what was read back (the check's decode when
// the file holds the same bytes). Null when it is no PNG that decodes, when the
// cache file cannot be written or read back (the file layer logged why).
std::shared_ptr<Texture2D> CacheFetchedPicture(std::vector<std::uint8_t> bytes, const std::string& path,
                                               const std::string& fileName, const std::string& fetchedWhat)
{
    std::shared_ptr<Texture2D> decoded = MakeTexture(bytes, FilterMode::Point, fetchedWhat);
    if (!decoded) {
        // An error page, a cut-off download or a picture of hostile size must not become the picture for good.
        Log::Error("data: " + fetchedWhat + " (" + std::to_string(bytes.size()) +
                   " bytes) is not a PNG that decodes; it is not cached and does not open");
        return nullptr;
    }
    const std::vector<std::uint8_t> written = bytes;
    if (!Serializer::SaveCacheFile(path, CashImage(std::move(bytes)))) return nullptr;
    const std::optional<CashImage> readBack = Serializer::LoadFromFile<CashImage>(path, MaxCachedPictureBytes);
    if (!readBack) return nullptr;
    if (readBack->Bytes == written) return decoded;
    return MakeTexture(readBack->Bytes, FilterMode::Point, "the cached picture " + fileName);
}

template <typename T>
using ReadJob = std::shared_ptr<FileWork::Result<std::optional<T>>>;

// A read of a picture goes to the file thread; any other is done here and now.
template <typename T, typename Work>
ReadJob<T> StartRead(std::string path, Work work)
{
    if constexpr (ReadOffTheFrame<T>) return FileWork::Start<std::optional<T>>(std::move(path), std::move(work));
    auto job = std::make_shared<FileWork::Result<std::optional<T>>>(std::move(path), std::move(work));
    job->RunHolding();
    return job;
}

template <typename T>
std::optional<T> TakeRead(const ReadJob<T>& job)
{
    std::optional<std::optional<T>> answer = job->Take();
    return answer ? std::move(*answer) : std::nullopt;
}
}  // namespace

void DataManager::Init()
{
    ServerConnector* connector = GetServerConnector();
    connector->Init();
    Handle<DataManager> self = this;
    connector->OnInternetAppeared.Subscribe([self] {
        if (DataManager* manager = self.Get()) manager->OnInternetAppeared.Invoke();
    });
    Inited = true;
}

void DataManager::SetServerConnector(ServerConnector* connector) { m_serverConnector = connector; }

ServerConnector* DataManager::GetServerConnector()
{
    if (ServerConnector* connector = m_serverConnector.Get()) return connector;
    ServerConnector* connector = GetComponent<ServerConnector>();
    if (!connector) connector = GetGameObject().AddComponent<ServerConnector>();
    m_serverConnector = connector;
    return connector;
}

bool DataManager::ServerAvailable() const { return InternetConnection::IsAvailable() && !ServerError; }

void DataManager::GetImages(bool force, CatalogueHandler handler)
{
    Log::Info("GetImages 10");
    if (m_imagesInfo && !force) {
        if (handler) handler(*m_imagesInfo);
        return;
    }
    Log::Info("Start loading GetImages");
    // What the catalogue was before this request: a server that does not answer must not change it.
    std::optional<ImagesInfo> before = m_imagesInfo;
    Handle<DataManager> self = this;
    GetServerConnector()->GetLocalStreamData([self, force, handler, before](ImagesInfo packaged) {
        DataManager* manager = self.Get();
        if (!manager) return;
        Log::Info("GetImages this.m_imagesInfo = res; count = " + std::to_string(packaged.Count));
        manager->m_imagesInfo = std::move(packaged);
        manager->StartRoutine(manager->GetImagesListCoroutine(force, handler, before));
    });
}

Routine DataManager::GetImagesListCoroutine(bool force, CatalogueHandler handler, std::optional<ImagesInfo> before)
{
    Log::Info("GetImagesListCoroutine");
    if (!force) {
        co_await WaitFrame();
        Log::Info("GetImagesListCoroutine not force");
        StartRoutine(LocalCatalogueCoroutine(handler));
        co_await WaitFrame();
    }
    co_await WaitFrame();
    Handle<DataManager> self = this;
    GetServerConnector()->GetImagesList(
        [self, handler](ImagesInfo catalogue) {
            if (DataManager* manager = self.Get()) manager->OnServerCatalogue(std::move(catalogue), handler);
        },
        [self, before] {
            DataManager* manager = self.Get();
            if (!manager) return;
            if (before) manager->m_imagesInfo = before;
            Log::Info("GetImagesListCoroutine GetImagesList failed; the catalogue and its cached copy stay as they were");
        });
    co_await WaitFrame();
}

Routine DataManager::LocalCatalogueCoroutine(CatalogueHandler handler)
{
    std::optional<ImagesInfo> found = co_await SearchForLocalFileCoroutine<ImagesInfo>(AppPathsConfig::ImagesFile());
    Log::Info("GetImagesListCoroutine SearchForLocalFile response");
    if (found) m_imagesInfo = std::move(*found);
    if (m_imagesInfo && handler) handler(*m_imagesInfo);
}

void DataManager::OnServerCatalogue(ImagesInfo catalogue, const CatalogueHandler& handler)
{
    Log::Info("GetImagesListCoroutine GetImagesList response");
    Log::Info("GetImagesListCoroutine GetImagesList response count = " + std::to_string(catalogue.Count));
    Log::Info("GetImagesListCoroutine GetImagesList response OK");
    const bool wasHeld = m_imagesInfo.has_value();
    const std::size_t heldEntries = wasHeld ? m_imagesInfo->Images().size() : 0;
    m_imagesInfo = std::move(catalogue);
    Serializer::SaveCacheTextFile(AppPathsConfig::DownloadsPath() + AppPathsConfig::ImagesFile(), *m_imagesInfo);
    if ((!wasHeld || heldEntries != m_imagesInfo->Images().size()) && handler) handler(*m_imagesInfo);
}

template <typename T>
Task<std::optional<T>> DataManager::SearchForLocalFileCoroutine(std::string fileName)
{
    Log::Info("SearchForLocalFile");
    const std::string cached = AppPathsConfig::DownloadsPath() + fileName;
    Log::Info("CheckDownloadedFile " + cached);
    // An unreadable copy is logged and counts as missing.
    const ReadJob<T> downloaded = StartRead<T>(cached, [cached, fileName] { return ReadDownloadedFile<T>(cached, fileName); });
    co_await WaitFor(downloaded);
    if (std::optional<T> found = TakeRead<T>(downloaded)) co_return std::move(found);
    const std::string packaged = AppPathsConfig::StreamingAssetsPath() + fileName;
    Log::Info("CheckEmbeddedVersion " + packaged);
    std::optional<FetchedBytes> loaded = co_await LoadFromPackage(*GetServerConnector(), packaged);
    if (!loaded || !loaded->succeeded) {
        Log::Info("CheckEmbeddedVersion error");
        co_return std::nullopt;
    }
    Log::Info("CheckEmbeddedVersion ok");
    const ReadJob<T> decoded = StartRead<T>("", [bytes = std::move(loaded->bytes), fileName] { return DecodePackaged<T>(bytes, fileName); });
    co_await WaitFor(decoded);
    co_return TakeRead<T>(decoded);
}

std::optional<ImageInfo> DataManager::GetImageInfo(const std::string& imageId) const
{
    if (!m_imagesInfo) return std::nullopt;
    for (const ImageInfo& info : m_imagesInfo->Images())
        if (info.GetId() == imageId) return info;
    return std::nullopt;
}

bool DataManager::CheckLocalAsset(const ImageInfo& imageInfo) const
{
    if (!imageInfo.GetId() || !PathChecks::IsPlainName(*imageInfo.GetId())) return false;
    return Files::Exists(AppPathsConfig::DownloadsPath() + *imageInfo.GetId() + PictureSuffix);
}

void DataManager::GetImageAsset(ImageInfo imageInfo, TextureHandler handler)
{
    StartRoutine(GetImageAssetCoroutine(std::move(imageInfo), std::move(handler)));
}

Routine DataManager::GetImageAssetCoroutine(ImageInfo imageInfo, TextureHandler handler)
{
    const std::optional<std::string> fileName = CacheName(imageInfo, PictureSuffix);
    if (!fileName) {
        Reply(handler, false, std::shared_ptr<Texture2D>());
        co_return;
    }
    if (std::optional<DecodedPicture> cached = co_await SearchForLocalFileCoroutine<DecodedPicture>(*fileName)) {
        if (std::shared_ptr<Texture2D> texture = std::move(cached->texture)) {
            texture->SetFilterMode(FilterFor(imageInfo));
            Reply(handler, true, std::move(texture));
            co_return;
        }
        Log::Warning("data: the cached picture " + *fileName + " does not decode; it is fetched again");
    }

    std::optional<FetchedBytes> fetched = co_await FetchFromServer(*GetServerConnector(), imageInfo, AssetKind::Picture);
    if (!fetched || !fetched->succeeded) {
        Reply(handler, false, std::shared_ptr<Texture2D>());
        co_return;
    }
    // The check, the cache file and its reading back are the file thread's; the frame goes on meanwhile.
    const std::string path = AppPathsConfig::DownloadsPath() + *fileName;
    const std::string fetchedWhat = "the picture " + imageInfo.IdText() + " fetched from \"" + imageInfo.GetUrl().value_or("") + "\"";
    const auto caching = FileWork::Start<std::shared_ptr<Texture2D>>(
        path, [bytes = std::move(fetched->bytes), path, name = *fileName, fetchedWhat]() mutable {
            return CacheFetchedPicture(std::move(bytes), path, name, fetchedWhat);
        });
    co_await WaitFor(caching);
    std::shared_ptr<Texture2D> texture = caching->Take().value_or(nullptr);
    if (texture) texture->SetFilterMode(FilterFor(imageInfo));
    const bool loaded = texture != nullptr;
    Reply(handler, loaded, std::move(texture));
}

void DataManager::ForgetCachedModel(const ImageInfo& imageInfo)
{
    const std::optional<std::string> fileName = CacheName(imageInfo, ModelSuffix);
    if (!fileName) return;
    const std::string path = AppPathsConfig::DownloadsPath() + *fileName;
    if (!Files::Exists(path)) return;
    if (Files::Delete(path)) Log::Warning("data: the cached model \"" + path + "\" does not load; it is deleted");
    else Log::Error("data: the cached model \"" + path + "\" does not load and could not be deleted");
}

void DataManager::GetImageAsset3D(ImageInfo imageInfo, ModelHandler handler)
{
    StartRoutine(GetImageAsset3DCoroutine(std::move(imageInfo), std::move(handler)));
}

Routine DataManager::GetImageAsset3DCoroutine(ImageInfo imageInfo, ModelHandler handler)
{
    const std::optional<std::string> fileName = CacheName(imageInfo, ModelSuffix);
    if (!fileName) {
        Reply(handler, false, std::shared_ptr<CashImage3D>());
        co_return;
    }
    if (std::optional<CashImage3D> cached = co_await SearchForLocalFileCoroutine<CashImage3D>(*fileName)) {
        Reply(handler, true, std::make_shared<CashImage3D>(std::move(*cached)));
        co_return;
    }
    // A request for the same model running beside this one may have cached it meanwhile.
    const std::string path = AppPathsConfig::DownloadsPath() + *fileName;
    if (Files::Exists(path)) {
        if (std::optional<CashImage3D> model = Serializer::LoadFromFile<CashImage3D>(path, MaxCachedModelBytes)) {
            Reply(handler, true, std::make_shared<CashImage3D>(std::move(*model)));
            co_return;
        }
    }

    std::optional<FetchedBytes> fetched = co_await FetchFromServer(*GetServerConnector(), imageInfo, AssetKind::Model);
    if (!fetched || !fetched->succeeded) {
        Reply(handler, false, std::shared_ptr<CashImage3D>());
        co_return;
    }
    std::string why;
    if (!VoxProbe::LooksLikeVox(fetched->bytes, why)) {
        Log::Error("data: the model " + imageInfo.IdText() + " fetched from \"" + imageInfo.GetUrl().value_or("") +
                   ".vox\" is not a voxel model (" + why + "); it is not cached and does not open");
        Reply(handler, false, std::shared_ptr<CashImage3D>());
        co_return;
    }
    auto model = std::make_shared<CashImage3D>(std::move(fetched->bytes));
    Serializer::SaveCacheFile(path, *model);   // a failed cache write is logged; the model still opens this time
    Reply(handler, true, std::move(model));
}

void DataManager::GetPhotoAsset(std::string id, TextureHandler handler)
{
    StartRoutine(GetPhotoAssetCoroutine(std::move(id), std::move(handler)));
}

void DataManager::GetWorkPicture(const ImageInfo& imageInfo, TextureHandler handler)
{
    if (imageInfo.HasUrl())
        GetImageAsset(imageInfo, std::move(handler));
    else
        GetPhotoAsset(imageInfo.IdText(), std::move(handler));
}

Routine DataManager::GetPhotoAssetCoroutine(std::string id, TextureHandler handler)
{
    co_await WaitFrame();
    std::shared_ptr<Texture2D> texture;
    if (!PathChecks::IsPlainName(id)) {
        Log::Error("data: the photo id \"" + id + "\" cannot be a file name; the photo is not loaded");
    } else {
        const std::string path = AppPathsConfig::DownloadsPath() + id + PictureSuffix;
        if (Files::Exists(path))
            if (const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path, MaxCachedPictureBytes))
                texture = MakeTexture(*bytes, FilterMode::Point, "the photo page " + id);
    }
    const bool loaded = texture != nullptr;
    if (handler) handler(loaded, std::move(texture));
}
