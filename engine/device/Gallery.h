#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The device's photo gallery: saving a picture file into a named album, and
// letting the player pick one picture.
class Gallery {
public:
    // The picked file's path, or none when the player cancelled.
    using PickHandler = std::function<void(std::optional<std::string> path)>;

    virtual ~Gallery() = default;

    // Copies the file at filePath into the album (a folder of the gallery, made
    // when missing) under fileNamePattern with "{0}" replaced by the first
    // number from 1 whose file does not exist yet: "Capture_{0}.jpg" saves
    // Capture_1.jpg, then Capture_2.jpg. Answers the saved file's path, or none
    // (logged) when a name is unsafe (IsSafeName) or the copy fails.
    virtual std::optional<std::string> SaveImage(const std::string& filePath, const std::string& album,
                                                 const std::string& fileNamePattern) = 0;

    // Asks the player for one picture; onPicked runs later on the main thread,
    // exactly once, unless a newer pick replaces this one (then this one is
    // answered as cancelled first).
    virtual void PickImage(const std::string& title, const std::string& mimeFilter, PickHandler onPicked) = 0;

    // Answers the waiting pick with a picture file (none = cancelled); false,
    // and nothing happens, when no pick waits.
    virtual bool AnswerPick(std::optional<std::string> path) = 0;
    virtual bool HasPendingPick() const = 0;
    // Where the platform has no picker screen of its own (the desktop), the
    // game lists the picture files a pick may choose from itself, and answers
    // the pick with AnswerPick.
    virtual bool HasPickerScreen() const { return true; }
    // Full paths of the pictures a pick may choose from, sorted; empty when
    // the platform shows its own picker.
    virtual std::vector<std::string> PickablePictures() const { return {}; }

    // Album and file names come from outside (work ids, patterns) and become
    // one path component below the pictures folder, so they must not be able to
    // leave it: no "/", "\", "..", NUL, and neither empty nor ".".
    static bool IsSafeName(std::string_view name);

    // fileNamePattern with every "{0}" replaced by number.
    static std::string FileNameFor(std::string_view fileNamePattern, int number);
};
