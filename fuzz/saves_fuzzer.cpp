// The saves store on a folder of hostile files: the index "swl.swl", two work
// records with their history logs and the photo list, then start-up's rescan,
// the lists the screens ask for, loading, a save and a delete. Each file part
// starts with a byte that says how it is written: 1 frames the rest as the
// file's own record class with a checksum that holds (so the record readers
// are reached), 2 as a 3D work, anything else writes the rest as it is.
#include "fuzz/FuzzSupport.h"

#include "src/data/AppPathsConfig.h"
#include "engine/render/Texture2D.h"
#include "src/data/History.h"
#include "src/data/IColoringEngine.h"
#include "src/data/ImageInfo.h"
#include "src/data/PhotoInfo.h"
#include "src/data/SavedWorkData.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorkInfo.h"
#include "src/data/SavedWorksList.h"
#include "src/data/Serializer.h"

#include <memory>
#include <string>

using Serialization::Serializer;

namespace {
enum Part { Index, FirstWork, FirstHistory, SecondWork, SecondHistory, Photos, PartCount };

Fuzz::Bytes FileBytes(const Fuzz::Bytes& part, std::string_view ownClass, std::uint16_t ownVersion)
{
    if (part.empty()) return part;
    const std::span<const std::uint8_t> rest(part.data() + 1, part.size() - 1);
    switch (part[0]) {
    case 1: return Serializer::Frame(ownClass, ownVersion, rest);
    case 2: return Serializer::Frame(SavedWorkData3D::RecordClass, SavedWorkData3D::RecordVersion, rest);
    default: return Fuzz::Bytes(rest.begin(), rest.end());
    }
}

// The colouring engine a work is opened into, colouring the work's own
// preview when that decodes (so the size check passes and the catch-up from
// the log runs), else a one-cell picture.
class PreviewEngine : public IColoringEngine {
public:
    explicit PreviewEngine(const std::vector<std::uint8_t>& preview) : m_picture(std::make_shared<Texture2D>(1, 1))
    {
        if (!preview.empty()) m_picture->LoadImage(preview);
    }
    std::shared_ptr<Texture2D> GetFullTexture() const override { return m_picture; }
    void ApplyResTexture(std::shared_ptr<Texture2D>, bool, History*) override {}

private:
    std::shared_ptr<Texture2D> m_picture;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ResetFolders();
    AppPathsConfig::Init();
    const std::vector<Fuzz::Bytes> parts = Fuzz::SplitParts({data, size}, PartCount);
    const std::string saves = AppPathsConfig::SavesPath();
    Fuzz::WriteFile(saves + SavedWorksList::s_filePath,
                    FileBytes(parts[Index], RecordCodec<SavesIndex>::RecordClass, RecordCodec<SavesIndex>::RecordVersion));
    Fuzz::WriteFile(saves + "first.dat", FileBytes(parts[FirstWork], SavedWorkData::RecordClass, SavedWorkData::RecordVersion));
    Fuzz::WriteFile(saves + "first.dat.his", parts[FirstHistory]);
    Fuzz::WriteFile(saves + "second.dat", FileBytes(parts[SecondWork], SavedWorkData::RecordClass, SavedWorkData::RecordVersion));
    Fuzz::WriteFile(saves + "second.dat.his", parts[SecondHistory]);
    Fuzz::WriteFile(AppPathsConfig::PhotosPath() + AppPathsConfig::PhotoFileList(),
                    FileBytes(parts[Photos], RecordCodec<PhotoList>::RecordClass, RecordCodec<PhotoList>::RecordVersion));

    SavedWorksList store;
    store.Init();
    const std::vector<std::string> saveIds = store.GetSaves();
    for (const auto& [imageId, entries] : store.Index()) {
        static_cast<void>(entries);
        if (const std::optional<std::string> last = store.LastSaveOfImageId(imageId)) store.LoadById(*last);
    }
    for (const std::string& saveId : saveIds) {
        if (const std::shared_ptr<ISavedWorkData> work = store.LoadById(saveId)) {
            // A work read back is saved again as the game would, with its history log.
            if (auto work2D = std::dynamic_pointer_cast<SavedWorkData>(work)) {
                // Opening it for play decodes the preview and opens (or rebuilds) its history log.
                PreviewEngine engine(work2D->GetPreview());
                work2D->Apply(engine);
                const ImageInfo picture = work2D->GetImageInfo() ? *work2D->GetImageInfo() : ImageInfo("picture");
                store.Save(picture, work2D->GetPreview(), work2D, work2D->IsCompleted());
                if (History* history = work2D->GetHistory2()) history->Close();
            }
        }
    }
    std::vector<PhotoInfo>& photos = store.GetPhotos();
    if (!photos.empty()) store.DeletePhoto(photos.front().Id);
    store.AddPhoto(PhotoInfo("photo", PhotoSource::Camera));
    if (!saveIds.empty()) store.Delete(saveIds.front());

    // What the store wrote reads back whole.
    SavedWorksList again;
    again.Init();
    Fuzz::Require(again.GetPhotos().size() == store.GetPhotos().size(), "the photo list it wrote reads back short");
    return 0;
}
