#pragma once
#include <string>

// Every folder and file name the game stores data under, the content server's
// base address and the addresses of the terms and privacy pages. Init fills
// them once at start-up, before anything touches a file: folder values end
// with "/", so a file path is the folder value followed by the file name.
class AppPathsConfig {
public:
    // Fills the values from Folders and the configured server address, creates
    // "/Worked/", "/MyArt/", "/Images/" and "/Downloaded/" in the persistent data
    // folder when missing, and empties the temporary cache.
    static void Init();
    // Deletes the files directly inside the temporary cache folder; its subfolders stay.
    static void ClearCache();

    // The server base address setting (the --server option). Empty: no content
    // server, the packaged catalogue serves. Read by Init; only http:// and
    // https:// addresses are taken, and a "/" is added when missing.
    static void SetConfiguredHost(std::string baseAddress);
    static const std::string& ConfiguredHost();

    static const std::string& SavesPath() { return s_savesPath; }
    static void SetSavesPath(std::string path) { s_savesPath = std::move(path); }
    static const std::string& PhotosPath() { return s_photosPath; }
    static void SetPhotosPath(std::string path) { s_photosPath = std::move(path); }
    static const std::string& SavedImagesPath() { return s_savedImagesPath; }
    static void SetSavedImagesPath(std::string path) { s_savedImagesPath = std::move(path); }
    static const std::string& DownloadsPath() { return s_downloadsPath; }
    static void SetDownloadsPath(std::string path) { s_downloadsPath = std::move(path); }
    static const std::string& StreamingAssetsPath() { return s_streamingAssetsPath; }
    static void SetStreamingAssetsPath(std::string path) { s_streamingAssetsPath = std::move(path); }
    static const std::string& ImagesFile() { return s_imagesFile; }
    static void SetImagesFile(std::string name) { s_imagesFile = std::move(name); }
    static const std::string& PhotoFileList() { return s_photoFileList; }
    static void SetPhotoFileList(std::string name) { s_photoFileList = std::move(name); }
    // The content server's base address, ending with "/"; empty when there is no server.
    static const std::string& Host() { return s_host; }
    static void SetHost(std::string host) { s_host = std::move(host); }

    static inline std::string TermsUrl = "https://mondrake.app/legal/terms.html";
    static inline std::string PrivacyUrl = "https://mondrake.app/legal/policy.html";

private:
    static inline std::string s_savesPath;
    static inline std::string s_photosPath;
    static inline std::string s_savedImagesPath;
    static inline std::string s_downloadsPath;
    static inline std::string s_streamingAssetsPath;
    static inline std::string s_imagesFile;
    static inline std::string s_photoFileList;
    static inline std::string s_host;
};
