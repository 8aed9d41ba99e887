#include "src/data/SavedWorksList.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "src/core/DateText.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/History.h"
#include "src/data/PathChecks.h"
#include "src/data/SavedWorkData.h"
#include "src/data/Serializer.h"

#include <algorithm>

using Serialization::Serializer;

namespace {
// Bounds of the stored files this store reads. An index entry is some 100
// bytes and a photo some 50, so these hold far more works and photos than
// anyone makes; a work record is at most a preview of the largest picture
// (PictureLimits: 1 048 576 pixels, under 5 MB as PNG) with, in older records,
// a few bytes for every cell painted.
constexpr std::size_t MaxIndexBytes = std::size_t{16} << 20;
constexpr std::size_t MaxRecordBytes = std::size_t{64} << 20;
constexpr std::size_t MaxPhotoListBytes = std::size_t{4} << 20;

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file's last write time as local wall time, the clock the index keeps.
std::optional<Clock::TimePoint> LocalWriteTime(const std::string& path)
{
    const std::optional<Clock::TimePoint> written = Files::LastWriteTime(path);
    if (!written) return std::nullopt;
    return *written + Clock::UtcOffset();
}

bool HasEntry(const std::vector<SavedWorkInfo>& saves, const std::string& saveId)
{
    return std::any_of(saves.begin(), saves.end(), [&saveId](const SavedWorkInfo& save) { return save.Id == saveId; });
}

// The picture a readable record colours, or nothing when it names none.
std::optional<std::string> PictureIdOf(const ISavedWorkData& work)
{
    if (!work.GetImageInfo() || !work.GetImageInfo()->GetId()) return std::nullopt;
    return *work.GetImageInfo()->GetId();
}
}  // namespace

std::string SavedWorksList::IndexPath() const { return AppPathsConfig::SavesPath() + s_filePath; }

std::string SavedWorksList::PhotoListPath() const { return AppPathsConfig::PhotosPath() + AppPathsConfig::PhotoFileList(); }

std::string SavedWorksList::GetPathToSave(const std::string& id)
{
    if (!PathChecks::IsPlainName(id)) {
        Log::Error("data: the save id \"" + id + "\" cannot be a file name; no record path is made for it");
        return {};
    }
    return AppPathsConfig::SavesPath() + id + Ext;
}

void SavedWorksList::Init()
{
    m_dict.clear();
    if (Files::Exists(IndexPath()))
        if (std::optional<SavesIndex> stored = Serializer::LoadFromFile<SavesIndex>(IndexPath(), MaxIndexBytes)) m_dict = std::move(*stored);

    // A lost or damaged index is rebuilt from the record files; records written
    // while the index was not saved are indexed again with their file times.
    for (const std::string& path : Files::ListFiles(AppPathsConfig::SavesPath())) {
        if (!EndsWith(path, Ext)) continue;
        const std::shared_ptr<ISavedWorkData> work = Load(path);
        if (!work) continue;
        const std::optional<std::string> imageId = PictureIdOf(*work);
        if (!imageId) continue;
        std::vector<SavedWorkInfo>& saves = m_dict[*imageId];
        if (HasEntry(saves, work->GetId())) continue;
        saves.emplace_back(work->GetId(), LocalWriteTime(path).value_or(Clock::LocalNow()));
    }
    Save();
}

bool SavedWorksList::Save() { return Serializer::SaveToFile(IndexPath(), m_dict); }

void SavedWorksList::Touch(const std::string& imageId, const std::string& saveId)
{
    std::vector<SavedWorkInfo>& saves = m_dict[imageId];
    const Clock::TimePoint now = Clock::LocalNow();
    for (SavedWorkInfo& save : saves) {
        if (save.Id != saveId) continue;
        save.DateTime = now;
        return;
    }
    saves.emplace_back(saveId, now);
}

SaveOutcome<ISavedWorkData> SavedWorksList::Save(const ImageInfo& imageInfo, std::vector<std::uint8_t> preview,
                                                 std::shared_ptr<ISavedWorkData> work, bool completed)
{
    if (!work) work = std::make_shared<SavedWorkData>();
    work->Init(imageInfo, std::move(preview), completed);
    // A work without a file name is either new or was read from a record written
    // without one; either way its record belongs at its own path, so it is written there.
    if (work->GetFileName().empty()) work->SetFile(imageInfo.IdText());
    bool saved = Serializer::SaveToFile(work->GetFullFileName(), *work);
    work->InitHistory();
    if (History* history = work->GetHistory2()) saved = history->Save() && saved;
    Touch(imageInfo.IdText(), work->GetId());
    saved = Save() && saved;
    return {std::move(work), saved};
}

SaveOutcome<SavedWorkData3D> SavedWorksList::Save3D(const ImageInfo& imageInfo, std::vector<std::uint8_t> preview,
                                                    std::shared_ptr<SavedWorkData3D> work, bool completed,
                                                    const std::vector<HistoryStep>& /*history*/, std::vector<bool> progress)
{
    if (!work) work = std::make_shared<SavedWorkData3D>();
    work->Init(imageInfo, std::move(preview), completed, std::nullopt, std::move(progress));
    // Written at its own path in every case, where LoadById finds it again.
    if (work->GetFileName().empty()) work->SetFile(imageInfo.IdText());
    bool saved = Serializer::SaveToFile(work->GetFullFileName(), static_cast<const ISavedWorkData&>(*work));
    Touch(imageInfo.IdText(), work->GetId());
    saved = Save() && saved;
    return {std::move(work), saved};
}

std::shared_ptr<ISavedWorkData> SavedWorksList::LoadById(const std::string& saveId) const
{
    const std::string path = GetPathToSave(saveId);
    if (path.empty()) return nullptr;
    return Load(path);
}

std::shared_ptr<ISavedWorkData> SavedWorksList::Load(const std::string& fileName) const
{
    std::shared_ptr<ISavedWorkData> work = Serializer::LoadFromFile<ISavedWorkData>(fileName, MaxRecordBytes);
    if (!work) return nullptr;
    // A work is saved under its id, which becomes index entries and paths: a
    // record whose id is not its file's name was not written by this store.
    const std::string name = FileNameOf(fileName);
    if (!EndsWith(name, Ext) || name.substr(0, name.size() - Ext.size()) != work->GetId()) {
        Log::Error("data: the record \"" + fileName + "\" holds the save id \"" + work->GetId() +
                   "\", which is not its file's name; the record is not read");
        return nullptr;
    }
    return work;
}

std::optional<std::string> SavedWorksList::LastSaveOfImageId(const std::string& imageId) const
{
    const auto found = m_dict.find(imageId);
    if (found == m_dict.end() || found->second.empty()) return std::nullopt;
    const SavedWorkInfo* latest = &found->second.front();
    for (const SavedWorkInfo& save : found->second)
        if (save.DateTime >= latest->DateTime) latest = &save;
    return latest->Id;
}

std::vector<std::string> SavedWorksList::GetSaves() const
{
    std::vector<const SavedWorkInfo*> entries;
    for (const auto& [imageId, saves] : m_dict)
        for (const SavedWorkInfo& save : saves) entries.push_back(&save);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SavedWorkInfo* a, const SavedWorkInfo* b) { return a->DateTime > b->DateTime; });
    std::vector<std::string> ids;
    ids.reserve(entries.size());
    for (const SavedWorkInfo* save : entries) ids.push_back(save->Id);
    return ids;
}

void SavedWorksList::Delete(const std::string& saveId)
{
    const std::string path = GetPathToSave(saveId);
    if (path.empty()) return;
    const bool readable = LoadById(saveId) != nullptr;
    // Save ids are unique, so the entry is removed wherever the index holds it.
    for (auto& [imageId, saves] : m_dict)
        std::erase_if(saves, [&saveId](const SavedWorkInfo& save) { return save.Id == saveId; });
    Files::Delete(path);
    if (!readable) {
        // Nothing can open this work again; leave none of its files behind.
        Log::Warning("data: the work " + saveId + " has no readable record; its index entry and remaining files are removed");
        Files::Delete(path + ".his");
    }
    Save();
}

void SavedWorksList::UpdateList(const std::string& saveId, Clock::TimePoint dateTime)
{
    const std::shared_ptr<ISavedWorkData> work = LoadById(saveId);
    if (!work) return;
    const std::optional<std::string> imageId = PictureIdOf(*work);
    if (!imageId) return;
    Log::Info("Update " + saveId + "  " + DateText::Format(DateTime::FromTimePoint(dateTime)));
    std::vector<SavedWorkInfo>& saves = m_dict[*imageId];
    for (SavedWorkInfo& save : saves) {
        if (save.Id != saveId) continue;
        save.DateTime = dateTime;
        return;
    }
    saves.emplace_back(saveId, dateTime);
}

void SavedWorksList::ForceUpdateList()
{
    for (const std::string& path : Files::ListFiles(AppPathsConfig::SavesPath())) {
        if (!EndsWith(path, Ext)) continue;
        const std::string name = FileNameOf(path);
        const std::string saveId = name.substr(0, name.size() - Ext.size());
        const bool indexed = std::any_of(m_dict.begin(), m_dict.end(),
                                         [&saveId](const auto& entry) { return HasEntry(entry.second, saveId); });
        if (indexed) continue;
        if (const std::optional<Clock::TimePoint> written = LocalWriteTime(path)) UpdateList(saveId, *written);
    }
    Save();
}

std::vector<PhotoInfo>& SavedWorksList::GetPhotos()
{
    // Read once: afterwards the list in memory is the truth, so a photo whose
    // write failed is not dropped by the next fill of the photos tab.
    if (!m_photoList) {
        std::optional<PhotoList> stored;
        if (Files::Exists(PhotoListPath())) stored = Serializer::LoadFromFile<PhotoList>(PhotoListPath(), MaxPhotoListBytes);
        m_photoList = stored ? std::move(*stored) : PhotoList{};
    }
    return *m_photoList;
}

bool SavedWorksList::AddPhoto(PhotoInfo photo)
{
    GetPhotos().push_back(std::move(photo));   // loads the stored list first, so none of it is lost
    return WritePhotoList();
}

bool SavedWorksList::DeletePhoto(const std::string& photoId)
{
    if (!m_photoList) return true;
    const auto found = std::find_if(m_photoList->begin(), m_photoList->end(),
                                    [&photoId](const PhotoInfo& photo) { return photo.Id == photoId; });
    if (found != m_photoList->end()) m_photoList->erase(found);
    return WritePhotoList();
}

bool SavedWorksList::WritePhotoList() { return Serializer::SaveToFile(PhotoListPath(), *m_photoList); }
