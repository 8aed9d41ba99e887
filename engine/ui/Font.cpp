/*
 * Loads up to four font faces through FreeType and serves their glyph images from one shared atlas
 * texture. Advances, ascents and line spacings are fractions of the em and hold for any size,
 * while Glyph renders at an exact pixel size and caches the result. Rasterise draws a glyph and
 * copies it to a place found by Reserve, which fills the atlas shelf by shelf. When there is no
 * room, ResetAtlas enlarges or empties the atlas, clears the cache and raises s_atlasGeneration,
 * because the uv rectangles handed out before no longer hold.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/render/Texture2D.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {
constexpr int FirstAtlasSide = 512;
// Reached from the first size in three doublings: 1024, 2048, 4096.
constexpr int LargestAtlasSide = 4096;
constexpr int LargestPixelSize = 1024;
constexpr int GlyphPadding = 1;   // texels between glyphs, so bilinear sampling never bleeds

// One FreeType library for every face; the last face to go frees it.
struct Library {
    FT_Library handle = nullptr;
    Library() { if (FT_Init_FreeType(&handle) != 0) handle = nullptr; }
    ~Library() { if (handle) FT_Done_FreeType(handle); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

std::shared_ptr<Library> SharedLibrary()
{
    // Holds no share of its own, so the library can close with its last face; a later load then
    // starts a new one.
    static std::weak_ptr<Library> shared;
    std::shared_ptr<Library> library = shared.lock();
    if (!library) {
        library = std::make_shared<Library>();
        shared = library;
    }
    return library;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    // The overload with an error code answers false for a path it cannot examine, where the other
    // would throw.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}
}  // namespace

struct Font::Face {
    // Released only after the destructor's body has closed the face, so the library outlives every
    // face it opened.
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
    float unitsPerEm = 1.0f;
    float ascent = 0.0f;
    float lineSpacing = 1.0f;
    int index = 0;
    // Filled on demand by Advance, which is const, hence mutable.
    mutable std::unordered_map<char32_t, float> advances;   // per unit of size

    ~Face() { if (face) FT_Done_Face(face); }
};

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const Paths& paths)
{
    std::shared_ptr<Library> library = SharedLibrary();
    if (!library->handle) {
        Log::Error("ui: FreeType could not start; no font is loaded and labels draw no text");
        return nullptr;
    }
    auto open = [&](const std::string& path, int index) -> std::unique_ptr<Face> {
        auto face = std::make_unique<Face>();
        face->library = library;
        face->index = index;
        if (FT_New_Face(library->handle, path.c_str(), 0, &face->face) != 0 || !face->face) {
            // Keeps the destructor from closing a face that never opened.
            face->face = nullptr;
            return nullptr;
        }
        if (!FT_IS_SCALABLE(face->face)) return nullptr;   // its metrics cannot scale with the size
        face->unitsPerEm = static_cast<float>(face->face->units_per_EM > 0 ? face->face->units_per_EM : 1);
        // An ascender of 1536 in a face of 2048 units per em gives 0.75, which is 15 pixels at
        // size 20.
        face->ascent = static_cast<float>(face->face->ascender) / face->unitsPerEm;
        face->lineSpacing = static_cast<float>(face->face->height) / face->unitsPerEm;
        return face;
    };

    auto font = std::shared_ptr<Font>(new Font());
    font->m_faces[0] = open(paths.regular, 0);
    if (!font->m_faces[0]) {
        Log::Error("ui: font \"" + paths.regular + "\" cannot be read; no font is loaded");
        return nullptr;
    }
    // The slots run regular, bold, italic, bold italic and must match the values of FontStyle,
    // which FaceFor uses as the index.
    const std::string* styled[3] = {&paths.bold, &paths.italic, &paths.boldItalic};
    for (int i = 0; i < 3; ++i) {
        if (styled[i]->empty()) continue;
        font->m_faces[static_cast<std::size_t>(i + 1)] = open(*styled[i], i + 1);
        if (!font->m_faces[static_cast<std::size_t>(i + 1)])
            Log::Warning("ui: font \"" + *styled[i] + "\" cannot be read; that style uses the regular face");
    }
    // Set before ResetAtlas, which builds the texture's name from it.
    font->name = std::filesystem::path(paths.regular).stem().string();
    font->ResetAtlas(FirstAtlasSide);
    return font;
}

std::vector<std::string> Font::DefaultFontCandidates()
{
    std::vector<std::string> folders;
    const std::string package = Folders::PackagePath();
    // Comes first, so a font in the package wins over one installed on the system.
    if (!package.empty()) folders.push_back(package + "/fonts");
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                               "/usr/share/fonts/truetype", "/usr/local/share/fonts"})
        folders.emplace_back(folder);
    std::vector<std::string> candidates;
    for (const std::string& folder : folders) candidates.push_back(folder + "/DejaVuSans.ttf");
    return candidates;
}

std::shared_ptr<Font> Font::Default()
{
    static std::shared_ptr<Font> font;
    static bool searched = false;
    // A failed search is remembered too: later calls return null without looking at the disk or
    // logging again.
    if (searched) return font;
    searched = true;
    for (const std::string& regular : DefaultFontCandidates()) {
        if (!FileExists(regular)) continue;
        const std::string folder = std::filesystem::path(regular).parent_path().string();
        auto sibling = [&](const char* file) {
            const std::string path = folder + "/" + file;
            // An empty path makes Load skip the style without a warning.
            return FileExists(path) ? path : std::string{};
        };
        font = Load({regular, sibling("DejaVuSans-Bold.ttf"), sibling("DejaVuSans-Oblique.ttf"),
                     sibling("DejaVuSans-BoldOblique.ttf")});
        // A file that exists but does not load lets the search go on to the next folder.
        if (font) return font;
    }
    std::string looked;
    for (const std::string& candidate : DefaultFontCandidates()) looked += (looked.empty() ? "" : ", ") + candidate;
    Log::Error("ui: no default font found (looked for " + looked + "); labels draw no text");
    return font;
}

const Font::Face& Font::FaceFor(FontStyle style) const
{
    const auto& face = m_faces[static_cast<std::size_t>(style)];
    if (face) return *face;
    // Bold italic falls back on bold before regular.
    if (style == FontStyle::BoldAndItalic && m_faces[1]) return *m_faces[1];
    // Needs no check, as Load returns no font without a regular face.
    return *m_faces[0];
}

float Font::Advance(char32_t character, FontStyle style) const
{
    if (character == U'\n' || character == U'\r') return 0.0f;
    const Face& face = FaceFor(style);
    if (auto found = face.advances.find(character); found != face.advances.end()) return found->second;
    float advance = 0.0f;
    // Unscaled loading gives the advance in font units, so no pixel size has to be set first: 1024
    // units of 2048 are stored as 0.5. A character that fails to load is stored as 0 and not tried
    // again.
    if (FT_Load_Char(face.face, character, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
        advance = static_cast<float>(face.face->glyph->advance.x) / face.unitsPerEm;
    face.advances.emplace(character, advance);
    return advance;
}

float Font::Ascent(FontStyle style) const { return FaceFor(style).ascent; }

float Font::LineSpacing(FontStyle style) const { return FaceFor(style).lineSpacing; }

std::optional<GlyphInfo> Font::Glyph(char32_t character, FontStyle style, int pixelSize)
{
    if (pixelSize < 1 || pixelSize > LargestPixelSize || character == U' ' || character == U'\n' || character == U'\r')
        return std::nullopt;
    const Face& face = FaceFor(style);
    // The character takes the low 32 bits, the pixel size the 16 above and the face index the
    // rest; the size limit of 1024 keeps the fields apart. The index is that of the face found, so
    // a style that falls back on regular shares the regular glyphs.
    const std::uint64_t key = static_cast<std::uint64_t>(character) | (static_cast<std::uint64_t>(pixelSize) << 32) |
                              (static_cast<std::uint64_t>(face.index) << 48);
    if (auto found = m_glyphs.find(key); found != m_glyphs.end()) return found->second;
    std::optional<GlyphInfo> glyph = Rasterise(face, character, pixelSize);
    // Stored after Rasterise returns, since that may reset the atlas and clear this map. A glyph
    // without an image is stored as well, so it is not rendered again on each request.
    m_glyphs.emplace(key, glyph);
    return glyph;
}

void Font::ResetAtlas(int side)
{
    if (!m_atlas) {
        m_atlas = std::make_shared<Texture2D>(side, side);
        m_atlas->name = name + " glyphs";
        m_atlas->SetWrapMode(TextureWrapMode::Clamp);
    } else {
        // The same texture object is resized, so whoever holds the pointer still has the current
        // atlas.
        m_atlas->Resize(side, side);
    }
    m_atlas->Apply();
    m_glyphs.clear();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    ++s_atlasGeneration;
}

// Finds room for a glyph, with x and y counted from the top left. In an empty atlas a glyph of 20
// by 30 goes to (0, 0) and moves the shelf to x 21 with height 31; the first glyph that no longer
// fits beside it opens a new shelf at y 31.
bool Font::Reserve(int width, int height, int& x, int& y)
{
    const int side = m_atlas->width();
    if (width + GlyphPadding > side) return false;
    if (m_shelfX + width + GlyphPadding > side) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height + GlyphPadding > side) return false;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += width + GlyphPadding;
    // The open shelf may still grow taller, because nothing has been placed below it yet.
    m_shelfHeight = std::max(m_shelfHeight, height + GlyphPadding);
    return true;
}

std::optional<GlyphInfo> Font::Rasterise(const Face& face, char32_t character, int pixelSize)
{
    // Changes the size of the shared face, which does not disturb Advance, as that loads unscaled.
    if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return std::nullopt;
    if (FT_Load_Char(face.face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A character without ink has an empty bitmap, and the copy below reads one byte of coverage
    // per pixel, which only the gray mode has.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return std::nullopt;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);

    int x = 0, y = 0;
    if (!Reserve(width, height, x, y)) {
        // A full atlas grows; a full atlas at the largest size starts over, and
        // the texts that used it ask again.
        const int side = m_atlas->width();
        ResetAtlas(side < LargestAtlasSide ? side * 2 : side);
        if (!Reserve(width, height, x, y)) return std::nullopt;
    }

    // The atlas stores rows bottom first; FreeType gives them top first.
    std::vector<Color32> block(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        // Rows lie pitch bytes apart, which can be more than the width; signed arithmetic also
        // allows a negative pitch.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        Color32* target = block.data() + static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width);
        // Coverage goes into alpha and the colour stays white, so multiplying by a text colour
        // gives that colour.
        for (int column = 0; column < width; ++column) target[column] = Color32{255, 255, 255, source[column]};
    }
    // Read again, as ResetAtlas may have changed it. Reserve counts from the top and the texture
    // from the bottom: with side 512, y 31 and height 30, the block's bottom row is 451.
    const int side = m_atlas->width();
    const int bottom = side - y - height;
    m_atlas->SetPixels32(x, bottom, width, height, block);
    m_atlas->ApplyBlock(x, bottom, width, height);

    GlyphInfo glyph;
    glyph.width = width;
    glyph.height = height;
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    const float s = static_cast<float>(side);
    glyph.uv = {static_cast<float>(x) / s, static_cast<float>(bottom) / s, static_cast<float>(width) / s,
                static_cast<float>(height) / s};
    return glyph;
}
