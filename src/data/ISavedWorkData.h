#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "src/data/HistoryStep.h"
#include "src/data/ImageInfo.h"
#include "src/data/RecordCodec.h"
#include "src/data/SerializableRect.h"

class History;
class IColoringEngine;

// The common face of a saved work, 2D (SavedWorkData) or 3D (SavedWorkData3D),
// and the fields both store: the save id, the picture, the file name, the
// preview PNG, whether it is finished, the filter and the view rectangle, and
// the steps older 2D records carried inside. Read back through
// Serializer::LoadFromFile<ISavedWorkData>, a file gives the class it stored.
class ISavedWorkData {
public:
    virtual ~ISavedWorkData() = default;

    const std::string& GetId() const { return m_id; }
    const std::optional<ImageInfo>& GetImageInfo() const { return m_imageInfo; }
    void SetImageInfo(std::optional<ImageInfo> info) { m_imageInfo = std::move(info); }
    // Empty until the first save.
    const std::string& GetFileName() const { return m_fileName; }
    const std::vector<std::uint8_t>& GetPreview() const { return m_preview; }
    bool IsCompleted() const { return m_completed; }
    int GetFilterId() const { return m_filterId; }
    void SetFilterId(int filterId) { m_filterId = filterId; }
    // The view rectangle; (0, 0, 1, 1) when none is stored.
    Rect GetUvRect1() const;
    const std::optional<SerializableRect>& GetUvRect() const { return m_uvRect; }
    void SetUvRect(std::optional<SerializableRect> rect) { m_uvRect = std::move(rect); }
    // Steps stored inside the record by older records only.
    const std::optional<std::vector<HistoryStep>>& GetHistory() const { return m_history; }
    // The open history log of a 2D work; null until opened, never stored.
    virtual History* GetHistory2() { return nullptr; }
    std::string GetFullFileName() const;
    bool Is3D() const { return m_imageInfo && m_imageInfo->GetIs3D(); }

    // The history argument is ignored: 2D steps live in the history log.
    void Init(ImageInfo imageInfo, std::vector<std::uint8_t> preview, bool completed,
              const std::optional<std::vector<HistoryStep>>& history = std::nullopt);
    void SetFile(std::string file) { m_fileName = std::move(file); }
    // Puts the work into the open 2D colouring engine (NumberColoring).
    virtual void Apply(IColoringEngine& numberColoring) = 0;
    virtual void InitHistory() = 0;
    virtual std::string ToString() const = 0;

    // Storage, used by the record codec.
    virtual std::string_view RecordClassName() const = 0;
    virtual void WriteRecord(RecordWriter& writer) const = 0;

protected:
    ISavedWorkData();   // a new work: a new GUID, view rectangle (0, 0, 1, 1), filter 0
    ISavedWorkData(ISavedWorkData&&) = default;
    ISavedWorkData& operator=(ISavedWorkData&&) = default;

    void WriteCommonFields(RecordWriter& writer) const;
    void ReadCommonFields(RecordReader& reader);
    void DropStoredHistory() { m_history.reset(); }
    // Only records of older builds carry steps; tests make such records with this.
    void SetStoredHistory(std::optional<std::vector<HistoryStep>> steps) { m_history = std::move(steps); }

private:
    std::string m_id;
    std::optional<ImageInfo> m_imageInfo;
    std::string m_fileName;
    std::vector<std::uint8_t> m_preview;
    bool m_completed = false;
    int m_filterId = 0;
    std::optional<SerializableRect> m_uvRect;
    std::optional<std::vector<HistoryStep>> m_history;
};

// A saved-work file read as the common face gives whichever class it holds.
template <>
struct RecordCodec<ISavedWorkData> {
    using Loaded = std::shared_ptr<ISavedWorkData>;

    static bool Accepts(std::string_view storedClass);
    static std::uint16_t KnownVersion(std::string_view storedClass);
    static std::string_view ClassOf(const ISavedWorkData& work) { return work.RecordClassName(); }
    static std::uint16_t VersionOf(const ISavedWorkData& work);
    static void Write(RecordWriter& writer, const ISavedWorkData& work) { work.WriteRecord(writer); }
    static Loaded Read(RecordReader& reader, std::string_view storedClass, std::uint16_t version);
};
