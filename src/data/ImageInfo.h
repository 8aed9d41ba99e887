#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

class RecordReader;
class RecordWriter;

enum class AccessStatus : std::int32_t { Free = 0, Premium = 1 };

const char* AccessStatusName(AccessStatus status);   // "Free", "Premium"

// One picture of the catalogue, also carried by saved works and photo pages.
// Text members may be absent, which is not the same as empty: an absent one is
// left out when the catalogue is written. Two entries are the same picture
// exactly when their Ids are equal (ordinal); nothing else counts.
class ImageInfo {
public:
    // A value of the key-value record the dictionary constructor reads.
    using Value = std::variant<std::int64_t, std::string, bool>;

    ImageInfo() = default;
    explicit ImageInfo(std::string id) : m_id(std::move(id)) {}
    ImageInfo(std::string id, std::string source) : m_id(std::move(id)), m_source(std::move(source)) {}
    explicit ImageInfo(const std::map<std::string, Value>& values);

    const std::optional<std::string>& GetName() const { return m_name; }
    void SetName(std::optional<std::string> name) { m_name = std::move(name); }
    const std::optional<std::string>& GetId() const { return m_id; }
    void SetId(std::optional<std::string> id) { m_id = std::move(id); }
    AccessStatus GetAccessStatus() const { return m_accessStatus; }
    void SetAccessStatus(AccessStatus status) { m_accessStatus = status; }
    const std::optional<std::string>& GetUrl() const { return m_url; }
    void SetUrl(std::optional<std::string> url) { m_url = std::move(url); }
    bool GetIs3D() const { return m_is3D; }
    void SetIs3D(bool is3D) { m_is3D = is3D; }
    const std::optional<std::string>& GetSource() const { return m_source; }
    void SetSource(std::optional<std::string> source) { m_source = std::move(source); }

    // The Id, or "" when it is absent: for building names and log lines.
    std::string IdText() const { return m_id.value_or(""); }
    bool HasUrl() const { return m_url.has_value() && !m_url->empty(); }

    bool Equals(const ImageInfo& other) const { return m_id == other.m_id; }
    friend bool operator==(const ImageInfo& a, const ImageInfo& b) { return a.Equals(b); }
    std::size_t GetHashCode() const { return std::hash<std::string>{}(IdText()); }
    std::string ToString() const;
    // Source when it is set and not empty; otherwise sets it to "gallery_3D" or "gallery_2D".
    const std::string& GetRightSource();

    // Every field, for comparing copies (Equals compares the Id only).
    bool SameFields(const ImageInfo& other) const;

    // Nested inside saved-work records.
    void WriteRecord(RecordWriter& writer) const;
    static std::optional<ImageInfo> ReadRecord(RecordReader& reader);

private:
    std::optional<std::string> m_name;
    std::optional<std::string> m_id;
    AccessStatus m_accessStatus = AccessStatus::Free;
    std::optional<std::string> m_url;
    bool m_is3D = false;
    std::optional<std::string> m_source;
};

template <>
struct std::hash<ImageInfo> {
    std::size_t operator()(const ImageInfo& info) const { return info.GetHashCode(); }
};
