#pragma once
#include "engine/render/ShaderFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GpuResource;

// A shader found by the name the game uses ("Custom/GreyTextureShader"). The
// name maps to the file shaders/<name>.glsl in the package folder (or, while
// the package has not been assembled, in the source tree's assets). The file
// is read the first time something needs it, so Find never fails: a shader
// whose file is missing or broken is simply not supported, and the GPU
// backend draws its objects with "Unlit/Texture" after logging why once.
// A missing file logs nothing by itself, so logic tests on the null backend
// may use any name.
class Shader {
public:
    static std::shared_ptr<Shader> Find(std::string_view name);
    // A small number standing for a property name; the same name always gives
    // the same number in a run.
    static int PropertyToID(std::string_view name);
    static const std::string& IDToProperty(int id);
    // Forgets every shader read so far, so the files are read again (tests).
    static void ReloadAll();
    // Where shader files are looked for, first hit wins.
    static std::vector<std::string> SearchFolders();

    explicit Shader(std::string name) : m_name(std::move(name)) {}
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& name() const { return m_name; }
    // The file was found and read; the GPU backend may still fail to compile it.
    bool isSupported() const { return Source() != nullptr; }
    // The file's queue; Geometry (2000) when the file cannot be read.
    int renderQueue() const;
    // The parsed file, or none (with the reason in LoadError()).
    const ShaderSource* Source() const;
    const std::string& LoadError() const { return m_loadError; }
    // The per-instance values the file declares (empty without a file).
    const std::vector<ShaderProperty>& Instanced() const;
    bool IsInstanced(int propertyId) const;
    // Bumped when the file is read again, so materials recompute what they cached.
    unsigned Generation() const { return m_generation; }

    const std::shared_ptr<GpuResource>& GpuData() const { return m_gpuData; }
    void SetGpuData(std::shared_ptr<GpuResource> data) const { m_gpuData = std::move(data); }

private:
    void Load() const;
    void Forget();

    std::string m_name;
    // Read on first use; none of this changes what the shader means.
    mutable bool m_loaded = false;
    mutable std::optional<ShaderSource> m_source;
    mutable std::string m_loadError;
    mutable std::shared_ptr<GpuResource> m_gpuData;
    unsigned m_generation = 0;
};
