#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "src/data/HistoryStep.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/ImageInfo.h"
#include "src/data/PhotoInfo.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorkInfo.h"

// What a save of a work answers: the stored work (the one given, or the one
// created) and whether everything reached the disk. When saved is false the
// previous files are whole and the work in memory keeps the change.
template <typename Work>
struct SaveOutcome {
    std::shared_ptr<Work> work;
    bool saved = false;
};

// The store of saved works and of the photo list. The index in memory maps
// each picture id to its saves with the time of their last save, and is
// written whole after every change; one record file per work ("<save id>.dat"),
// the 2D history log beside it, and "myphotos.bin" for the photo pages.
class SavedWorksList {
public:
    static inline std::string s_filePath = "swl.swl";
    static inline std::string Ext = ".dat";

    // Reads the index, indexes again every readable record file it misses, and writes it.
    void Init();
    // Writes the index; false when the write failed (the index in memory stays).
    bool Save();
    SaveOutcome<ISavedWorkData> Save(const ImageInfo& imageInfo, std::vector<std::uint8_t> preview,
                                     std::shared_ptr<ISavedWorkData> work, bool completed);
    // The history argument is ignored: 3D works keep one flag per cube instead.
    SaveOutcome<SavedWorkData3D> Save3D(const ImageInfo& imageInfo, std::vector<std::uint8_t> preview,
                                        std::shared_ptr<SavedWorkData3D> work, bool completed,
                                        const std::vector<HistoryStep>& history, std::vector<bool> progress);

    std::shared_ptr<ISavedWorkData> LoadById(const std::string& saveId) const;
    std::shared_ptr<ISavedWorkData> Load(const std::string& fileName) const;
    // Saves folder + id + ".dat"; empty (logged) for an id that cannot be a file name.
    static std::string GetPathToSave(const std::string& id);
    // The save of the picture saved last; among equal times the later one in the list.
    std::optional<std::string> LastSaveOfImageId(const std::string& imageId) const;
    // Every save id, newest first; equal times keep index order.
    std::vector<std::string> GetSaves() const;
    // Removes the work from the index and deletes its record file. A work whose
    // record is missing or unreadable is removed too, with its history log.
    void Delete(const std::string& saveId);

    // Sets the time of a save's entry, adding it when missing.
    void UpdateList(const std::string& saveId, Clock::TimePoint dateTime);
    // Indexes every record file of the saves folder that no entry names, by its write time.
    void ForceUpdateList();

    // The photo list, read from "myphotos.bin" the first time (empty when missing or unreadable).
    std::vector<PhotoInfo>& GetPhotos();
    // False when "myphotos.bin" could not be written (the list in memory keeps the photo).
    bool AddPhoto(PhotoInfo photo);
    bool DeletePhoto(const std::string& photoId);

    const SavesIndex& Index() const { return m_dict; }

private:
    std::string IndexPath() const;
    std::string PhotoListPath() const;
    bool WritePhotoList();
    // Moves the work's entry to now, adding it when missing.
    void Touch(const std::string& imageId, const std::string& saveId);

    SavesIndex m_dict;
    std::optional<std::vector<PhotoInfo>> m_photoList;
};
