#pragma once
#include <memory>
#include <string>

class Font;

// The fonts labels switch to by name ("RobotoCondensed-Regular"). The fonts
// list in the package gives each name the font files to try, in order; the
// first that reads is loaded once and kept for the run.
class FontResources {
public:
    // Null, logged once per name, when the list lacks the name or none of its files reads.
    static std::shared_ptr<Font> Find(const std::string& name);

    // The list read by Find; the package's "localisation/fonts.list" by default.
    static void SetListPath(std::string path);
    // Forgets the list and every font found, so the next Find reads the list again.
    static void Clear();
};
