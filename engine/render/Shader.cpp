/*
 * Keeps one shared Shader per name for the whole run and reads its file only when something first
 * asks for the source. Find hands out registry entries without touching the disk; Source, and
 * through it renderQueue, Instanced and IsInstanced, triggers Load, which leaves either a parsed
 * source or a reason. ReloadAll resets the registered shaders in place, so pointers held elsewhere
 * stay good. A second table numbers the property names. Neither table is locked, so calls belong
 * on one thread.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/io/Folders.h"
#include "engine/render/RenderContent.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace {
// The transparent comparer lets Find look up a string_view without building a string first.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry()
{
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    return shaders;
}

// The two members mirror each other: names[id] is the name that ids maps to id.
struct PropertyNames {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};

PropertyNames& Properties()
{
    static PropertyNames properties;
    return properties;
}

// The source tree's shaders, for runs from a build folder whose package has
// not been assembled (tests, benchmarks). This file sits at engine/render/.
std::string SourceTreeShaderFolder()
{
#ifdef MONDRAKE_SOURCE_SHADER_DIR
    return MONDRAKE_SOURCE_SHADER_DIR;
#else
    const std::filesystem::path here(__FILE__);
    return (here.parent_path().parent_path().parent_path() / "assets" / "shaders").string();
#endif
}

std::optional<std::string> ReadText(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}
}  // namespace

// Shaders constructed directly are not entered here, so ReloadAll does not reach them.
std::shared_ptr<Shader> Shader::Find(std::string_view name)
{
    auto& shaders = Registry();
    if (auto found = shaders.find(name); found != shaders.end()) return found->second;
    auto shader = std::make_shared<Shader>(std::string(name));
    shaders.emplace(std::string(name), shader);
    return shader;
}

int Shader::PropertyToID(std::string_view name)
{
    PropertyNames& properties = Properties();
    if (auto found = properties.ids.find(name); found != properties.ids.end()) return found->second;
    // The count so far is the next id: the first name gets 0, the second 1, which makes an id an
    // index into names.
    const int id = static_cast<int>(properties.names.size());
    properties.names.emplace_back(name);
    properties.ids.emplace(std::string(name), id);
    return id;
}

// The reference points into a growing vector, so it holds only until a new name is registered. An
// id outside the table gives an empty string.
const std::string& Shader::IDToProperty(int id)
{
    static const std::string none;
    const PropertyNames& properties = Properties();
    if (id < 0 || static_cast<std::size_t>(id) >= properties.names.size()) return none;
    return properties.names[static_cast<std::size_t>(id)];
}

void Shader::ReloadAll()
{
    for (auto& [name, shader] : Registry()) shader->Forget();
    RenderContent::NoteShadersReloaded();
}

std::vector<std::string> Shader::SearchFolders()
{
    return {Folders::PackagePath() + "/shaders", SourceTreeShaderFolder()};
}

void Shader::Forget()
{
    m_loaded = false;
    m_source.reset();
    m_loadError.clear();
    m_gpuData.reset();
    ++m_generation;
    SceneChanges::Note();
}

void Shader::Load() const
{
    // Set before anything can fail, so a missing file is searched for once and not on every
    // Source() call; Forget clears it.
    m_loaded = true;
    // A name is a path below the shader folder; never let it climb out.
    const std::filesystem::path relative = std::filesystem::path(m_name + ".glsl").lexically_normal();
    // Checked after normalising: "a/../../b" becomes "../b.glsl" and is refused, while "a/../b"
    // becomes "b.glsl" and passes.
    if (m_name.empty() || relative.is_absolute() || relative.begin()->string() == "..") {
        m_loadError = "the name \"" + m_name + "\" is not a shader file name";
        return;
    }
    std::string tried;
    for (const std::string& folder : SearchFolders()) {
        const std::filesystem::path path = std::filesystem::path(folder) / relative;
        if (auto text = ReadText(path)) {
            // The first file found settles it: if it does not parse, the next folder is not tried.
            m_source = ParseShaderFile(*text, m_name);
            if (!m_source) m_loadError = "the file " + path.string() + " could not be read as a shader (logged above)";
            return;
        }
        tried += (tried.empty() ? "" : ", ") + path.string();
    }
    m_loadError = "no file at " + tried;
}

const ShaderSource* Shader::Source() const
{
    if (!m_loaded) Load();
    // The pointer leads into m_source, so it is good only until the shader is forgotten.
    return m_source ? &*m_source : nullptr;
}

int Shader::renderQueue() const
{
    const ShaderSource* source = Source();
    return source ? source->state.queue : 2000;
}

const std::vector<ShaderProperty>& Shader::Instanced() const
{
    static const std::vector<ShaderProperty> none;
    const ShaderSource* source = Source();
    return source ? source->instanced : none;
}

bool Shader::IsInstanced(int propertyId) const
{
    for (const ShaderProperty& property : Instanced())
        if (property.id == propertyId) return true;
    return false;
}
