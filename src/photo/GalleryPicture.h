#pragma once
#include <memory>
#include <string>
#include <string_view>

class Texture2D;

// A picture the player picked from the gallery, read from its file by path.
// Photos are far larger than a page needs: anything over MaxSidePixels a side
// is reduced (keeping its proportions) before it is handed on, so the crop
// and the preview never work on a 50-megapixel picture.
class GalleryPicture {
public:
    static constexpr int MaxSidePixels = 4096;
    static constexpr std::size_t MaxFileBytes = std::size_t{128} << 20;

    // The file path a picker answer names: a "file://" address is unescaped
    // ("%20" is a space), "file:" is dropped, anything else is already a path.
    static std::string PathOf(std::string_view picked);
    // The picture at path as a point-filtered texture of at most MaxSidePixels
    // a side; null (logged) when the file cannot be read or decoded.
    static std::shared_ptr<Texture2D> Load(const std::string& path);
};
