#pragma once
#include <string>
#include <vector>

// Turns committed content sources into a folder the game reads: "images.xml",
// the pictures as PNG at their Url, and for every model its icon PNG at its Url
// and the model at Url + ".vox". Each source folder holds a "catalogue.txt";
// their entries are joined in the order the folders are given, and the last
// folder's version is the catalogue's. Files that did not change are left
// alone; files of earlier runs that no entry makes any more are removed from
// the folders the catalogue uses. Any broken source fails the whole build, so
// a half-made catalogue never ships.
class ContentBuilder {
public:
    static bool Build(const std::vector<std::string>& sourceFolders, const std::string& outFolder);
    // A recipe drawn large, each cell scale x scale pixels with a faint grid (or a
    // model's icon at that many pixels a side), for an artist to look at.
    static bool WritePreview(const std::string& recipePath, const std::string& pngPath, int scale);
};

constexpr int ModelIconPixels = 256;
