/*
 * Writes linked GL programs to files and turns them back into programs without compiling. Store
 * lays down a marker, the driver's identity, both shader texts, the format number and the binary;
 * Load reads the same fields in the same order through FieldReader, so the two must change
 * together. The file name is only a hash of identity and texts, so Load also compares the full
 * strings, and a hash collision costs a compile instead of giving another program. The folder
 * string is shared by all of it, and while it is empty Load, Store and PrepareToStore do nothing.
 */
#include "engine/render/gl/GlProgramCache.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace {
// Changing this text makes Load refuse every file stored before, which a change of the field
// layout needs.
constexpr std::string_view Magic = "mondrake GL program 1\n";
constexpr std::string_view Extension = ".glprogram";

std::string& FolderSetting()
{
    static std::string folder;
    return folder;
}

std::string GlString(GLenum name)
{
    // glGetString gives null on an error, and a std::string must not be built from null.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// A binary belongs to the driver that made it, build and all; the version strings tell most of it,
// and the driver refuses a binary of another build of itself.
std::string DriverIdentity()
{
    return GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) + "\n" +
           GlString(GL_SHADING_LANGUAGE_VERSION);
}

std::uint64_t Fnv1a(std::initializer_list<std::string_view> parts)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::string_view part : parts) {
        // Without the cast a char above 127 would be sign-extended where char is signed, and would
        // flip the hash's upper bits too.
        for (const char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        hash = (hash ^ 0xffu) * 1099511628211ull;   // "ab" + "c" differs from "a" + "bc"
    }
    return hash;
}

void PutNumber(std::vector<std::uint8_t>& bytes, std::uint32_t number)
{
    // Lowest byte first, whatever the machine's own order: 258 is stored as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(number >> shift));
}

void PutText(std::vector<std::uint8_t>& bytes, std::string_view text)
{
    PutNumber(bytes, static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Reads the file's fields in order; a field running past the end fails it and every later one.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<std::span<const std::uint8_t>> Take(std::size_t count)
    {
        // m_at never passes the size, so the subtraction cannot wrap, as m_at + count could. With
        // 10 bytes and m_at at 6, a count of 5 exceeds the 4 left and fails.
        if (m_failed || count > m_bytes.size() - m_at) {
            m_failed = true;
            return std::nullopt;
        }
        const auto field = m_bytes.subspan(m_at, count);
        m_at += count;
        return field;
    }
    std::optional<std::uint32_t> Number()
    {
        const auto field = Take(4);
        if (!field) return std::nullopt;
        std::uint32_t number = 0;
        // Starts from the last byte, undoing PutNumber: 2, 1, 0, 0 gives 258 again.
        for (int i = 3; i >= 0; --i) number = (number << 8) | (*field)[static_cast<std::size_t>(i)];
        return number;
    }
    std::optional<std::span<const std::uint8_t>> Sized()
    {
        const std::optional<std::uint32_t> size = Number();
        // A size of 0 gives an empty field, not a failure, which is why Load tests the binary for
        // emptiness itself.
        return size ? Take(*size) : std::nullopt;
    }
    // Also false when bytes are left over, so a file with a longer tail is refused like a cut one.
    bool AtEnd() const { return !m_failed && m_at == m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

bool Equals(std::span<const std::uint8_t> field, std::string_view text)
{
    // The sizes are compared first because std::equal takes text's length on trust from field's.
    return field.size() == text.size() && std::equal(field.begin(), field.end(), text.begin(),
                                                     [](std::uint8_t a, char b) { return a == static_cast<unsigned char>(b); });
}

void ClearGlErrors()
{
    // Each call returns and clears one error; the bound ends the loop even if errors keep coming.
    // Errors raised before the cache's own calls are dropped as well.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}
}  // namespace

void GlProgramCache::SetFolder(std::string folder) { FolderSetting() = std::move(folder); }

const std::string& GlProgramCache::Folder() { return FolderSetting(); }

bool GlProgramCache::HoldsPrograms()
{
    // Goes by extension and file kind without opening anything, so true does not promise that Load
    // will accept a file. A folder that cannot be opened counts as holding none.
    if (Folder().empty()) return false;
    std::error_code failed;
    for (std::filesystem::directory_iterator it(Folder(), failed), end; !failed && it != end; it.increment(failed))
        if (it->path().extension() == Extension && it->is_regular_file(failed)) return true;
    return false;
}

bool GlProgramCache::Supported()
{
    // Stays 0, and so unsupported, if the query fails.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

std::string GlProgramCache::PathFor(const std::string& vertexText, const std::string& fragmentText)
{
    char name[32];
    // Sixteen zero-padded hex digits and the terminator take 17 of the 32 chars. The temporary
    // identity string lives until the whole statement ends, so the view of it holds while hashing.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a({DriverIdentity(), vertexText, fragmentText})));
    return Folder() + "/" + name + std::string(Extension);
}

unsigned GlProgramCache::Load(const std::string& vertexText, const std::string& fragmentText)
{
    if (Folder().empty()) return 0;
    const std::string path = PathFor(vertexText, fragmentText);
    if (!Files::Exists(path)) return 0;   // never stored: the usual first start
    const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path);
    if (!bytes) return 0;
    FieldReader reader(*bytes);
    const auto magic = reader.Take(Magic.size());
    // Declarators of one declaration are initialised left to right, so the fields are read in file
    // order; as arguments of one call they might not be.
    const auto identity = reader.Sized(), vertex = reader.Sized(), fragment = reader.Sized();
    const std::optional<std::uint32_t> format = reader.Number();
    const auto binary = reader.Sized();
    // AtEnd must be tested first: it holds only if no read failed, and only then may the optionals
    // here and below be dereferenced.
    if (!reader.AtEnd() || !Equals(*magic, Magic) || binary->empty()) {
        Log::Warning("render: the stored program \"" + path + "\" is damaged; the program is compiled again");
        return 0;
    }
    // Another driver, or other texts under the same name: this file is not the program's.
    if (!Equals(*identity, DriverIdentity()) || !Equals(*vertex, vertexText) || !Equals(*fragment, fragmentText)) return 0;

    const GLuint program = glCreateProgram();
    glProgramBinary(program, *format, binary->data(), static_cast<GLsizei>(binary->size()));
    GLint linked = GL_FALSE;
    // The link status alone decides whether the driver took the binary; linked stays false if the
    // query itself fails.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ClearGlErrors();   // a format the driver no longer knows is an error of the call, not of the game
    if (linked == GL_TRUE) return program;
    glDeleteProgram(program);
    Log::Info("render: the driver does not take the stored program \"" + path + "\" any more; the program is compiled again");
    return 0;
}

void GlProgramCache::PrepareToStore(unsigned program)
{
    // The driver looks at this hint when it links, so setting it afterwards would not affect that
    // link.
    if (!Folder().empty()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void GlProgramCache::Store(unsigned program, const std::string& vertexText, const std::string& fragmentText)
{
    if (Folder().empty() || !Supported()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A program that did not link, or has no binary to give, reports length 0.
    if (length <= 0) return;
    std::vector<std::uint8_t> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    ClearGlErrors();
    if (written <= 0) return;
    // The driver may write fewer bytes than it announced; the unused tail must not reach the file.
    binary.resize(static_cast<std::size_t>(written));

    // The marker goes in without a length, as Load takes exactly its size.
    std::vector<std::uint8_t> bytes(Magic.begin(), Magic.end());
    PutText(bytes, DriverIdentity());
    PutText(bytes, vertexText);
    PutText(bytes, fragmentText);
    PutNumber(bytes, format);
    // Size, then bytes, the shape PutText writes, so that Sized can read it back.
    PutNumber(bytes, static_cast<std::uint32_t>(binary.size()));
    bytes.insert(bytes.end(), binary.begin(), binary.end());
    // A program that cannot be kept is compiled again next time: the files' own lines say why.
    if (Files::CreateDirectory(Folder())) Files::ReplaceAtomically(PathFor(vertexText, fragmentText), bytes, FileDurability::Cache);
}
