#include "engine/render/ShaderFile.h"

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

#include <array>
#include <charconv>
#include <span>
#include <utility>

namespace {
constexpr std::size_t MaxInstancedValues = 7;   // attribute slots 8 to 14

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number: "1.5" is read, but "1.5f" is refused because the f is left
// over. from_chars ignores the locale, so the decimal sign is a point everywhere.
std::optional<float> ParseFloat(std::string_view word)
{
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Compares exactly, case included: "back" is a cull mode, "Back" is not. The tables are short
// enough for a plain scan.
template <typename Enum, std::size_t N>
std::optional<Enum> Lookup(std::string_view word, const std::array<std::pair<std::string_view, Enum>, N>& table)
{
    for (const auto& [name, value] : table)
        if (name == word) return value;
    return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, ShaderValueType>, 6> ValueTypes = {{
    {"float", ShaderValueType::Float}, {"vec2", ShaderValueType::Vec2}, {"vec3", ShaderValueType::Vec3},
    {"vec4", ShaderValueType::Vec4}, {"sampler2D", ShaderValueType::Sampler2D},
    {"sampler2DArray", ShaderValueType::Sampler2DArray}}};
constexpr std::array<std::pair<std::string_view, BlendFactor>, 10> BlendFactors = {{
    {"Zero", BlendFactor::Zero}, {"One", BlendFactor::One}, {"SrcColor", BlendFactor::SrcColor},
    {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor}, {"SrcAlpha", BlendFactor::SrcAlpha},
    {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha}, {"DstColor", BlendFactor::DstColor},
    {"OneMinusDstColor", BlendFactor::OneMinusDstColor}, {"DstAlpha", BlendFactor::DstAlpha},
    {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha}}};
constexpr std::array<std::pair<std::string_view, DepthTest>, 7> DepthTests = {{
    {"Less", DepthTest::Less}, {"LEqual", DepthTest::LEqual}, {"Equal", DepthTest::Equal},
    {"GEqual", DepthTest::GEqual}, {"Greater", DepthTest::Greater}, {"NotEqual", DepthTest::NotEqual},
    {"Always", DepthTest::Always}}};
constexpr std::array<std::pair<std::string_view, CullMode>, 3> CullModes = {{
    {"back", CullMode::Back}, {"front", CullMode::Front}, {"off", CullMode::Off}}};
constexpr std::array<std::pair<std::string_view, int>, 5> Queues = {{
    {"Background", 1000}, {"Geometry", 2000}, {"AlphaTest", 2450}, {"Transparent", 3000}, {"Overlay", 4000}}};
constexpr std::array<std::pair<std::string_view, DefaultTexture>, 3> DefaultTextures = {{
    {"white", DefaultTexture::White}, {"black", DefaultTexture::Black}, {"clear", DefaultTexture::Clear}}};

// Samplers count as 0; Property deals with them before it asks.
int ComponentCount(ShaderValueType type)
{
    switch (type) {
    case ShaderValueType::Float: return 1;
    case ShaderValueType::Vec2: return 2;
    case ShaderValueType::Vec3: return 3;
    case ShaderValueType::Vec4: return 4;
    default: return 0;
    }
}

// Parsing starts in Common and leaves it at the first stage directive; no directive leads back.
enum class Section { Common, Vertex, Fragment };

class Parser {
public:
    explicit Parser(std::string_view shaderName) : m_name(shaderName) {}

    // Text after the last newline still counts as a line, so a file without a final newline loses
    // nothing. An empty text is one empty line, which then fails for want of a vertex stage.
    std::optional<ShaderSource> Parse(std::string_view text)
    {
        int lineNumber = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            ++lineNumber;
            if (!Line(line, lineNumber)) return std::nullopt;
            if (end == text.size()) break;
            start = end + 1;
        }
        // Checked at the end because the stages may come in either order. The line reported is the
        // file's last, and a file with neither stage is told about the vertex one.
        if (!m_sawVertex || !m_sawFragment) {
            Fail(lineNumber, std::string("has no ") + (m_sawVertex ? "#pragma fragment" : "#pragma vertex") + " stage");
            return std::nullopt;
        }
        return std::move(m_source);
    }

private:
    bool Line(std::string_view line, int lineNumber)
    {
        const std::vector<std::string_view> words = Words(line);
        if (words.size() >= 2 && words[0] == "#pragma") {
            // Keep the line count of each stage in step with the file so GLSL
            // errors point at the right line: the directive becomes an empty line.
            Append("");
            return Directive(std::span(words).subspan(1), lineNumber);
        }
        Append(line);
        return true;
    }

    // Adds the newline that Parse cut off, so each file line stays exactly one line of its
    // section.
    void Append(std::string_view line)
    {
        std::string& target = m_section == Section::Common ? m_source.common
                            : m_section == Section::Vertex ? m_source.vertex
                                                           : m_source.fragment;
        target.append(line);
        target.push_back('\n');
    }

    // Line has made sure w holds at least one word. A branch matches only with the right number of
    // words, so "blend on" matches none and ends at the last Fail. State directives may stand in
    // any section, and where one is repeated the last wins.
    bool Directive(std::span<const std::string_view> w, int lineNumber)
    {
        const std::string_view what = w[0];
        if (what == "vertex" || what == "fragment") {
            const bool vertex = what == "vertex";
            // A second stage of the same kind would append to text that is no longer contiguous in
            // the file, and its line numbers could not be given by one first line.
            if ((vertex && m_sawVertex) || (!vertex && m_sawFragment))
                return Fail(lineNumber, "has a second #pragma " + std::string(what));
            (vertex ? m_sawVertex : m_sawFragment) = true;
            m_section = vertex ? Section::Vertex : Section::Fragment;
            (vertex ? m_source.vertexFirstLine : m_source.fragmentFirstLine) = lineNumber + 1;
            return true;
        }
        if (what == "queue" && w.size() == 2) {
            // Names are tried before numbers, so "Transparent" gives 3000; a number loses its
            // fraction, so "2450.9" gives 2450.
            if (auto named = Lookup(w[1], Queues)) { m_source.state.queue = *named; return true; }
            if (auto number = ParseFloat(w[1])) { m_source.state.queue = static_cast<int>(*number); return true; }
            return Fail(lineNumber, "has an unknown queue \"" + std::string(w[1]) + "\"");
        }
        // Only the switch changes; factors set by an earlier blend directive stay in the state.
        if (what == "blend" && w.size() == 2 && w[1] == "off") {
            m_source.state.blend = false;
            return true;
        }
        if (what == "blend" && w.size() == 3) {
            auto source = Lookup(w[1], BlendFactors);
            auto destination = Lookup(w[2], BlendFactors);
            // Both words are checked before the state is touched, so a half-known pair changes
            // nothing.
            if (!source || !destination) return Fail(lineNumber, "has an unknown blend factor");
            m_source.state.blend = true;
            m_source.state.sourceFactor = *source;
            m_source.state.destinationFactor = *destination;
            return true;
        }
        if (what == "zwrite" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            m_source.state.zWrite = w[1] == "on";
            return true;
        }
        if (what == "ztest" && w.size() == 2) {
            auto test = Lookup(w[1], DepthTests);
            if (!test) return Fail(lineNumber, "has an unknown depth test \"" + std::string(w[1]) + "\"");
            m_source.state.zTest = *test;
            return true;
        }
        if (what == "cull" && w.size() == 2) {
            auto cull = Lookup(w[1], CullModes);
            if (!cull) return Fail(lineNumber, "has an unknown cull mode \"" + std::string(w[1]) + "\"");
            m_source.state.cull = *cull;
            return true;
        }
        if ((what == "property" || what == "instanced") && w.size() >= 3) return Property(w, lineNumber);
        return Fail(lineNumber, "has a directive it cannot read: #pragma " + std::string(what));
    }

    // The words are the kind, the type, the name and then the defaults, so defaults begin at index
    // 3. Directive has checked that the first three are there.
    bool Property(std::span<const std::string_view> w, int lineNumber)
    {
        const bool instanced = w[0] == "instanced";
        auto type = Lookup(w[1], ValueTypes);
        if (!type) return Fail(lineNumber, "has an unknown property type \"" + std::string(w[1]) + "\"");
        ShaderProperty property;
        property.name = std::string(w[2]);
        property.id = Shader::PropertyToID(property.name);
        property.type = *type;
        // Both lists are searched because a name may be a uniform or an instanced value, but not
        // both; two declarations of it would clash in the shader.
        for (const auto* list : {&m_source.properties, &m_source.instanced})
            for (const ShaderProperty& existing : *list)
                if (existing.name == property.name)
                    return Fail(lineNumber, "declares " + property.name + " twice");
        const bool sampler = *type == ShaderValueType::Sampler2D || *type == ShaderValueType::Sampler2DArray;
        if (sampler) {
            if (instanced) return Fail(lineNumber, "cannot take a texture per instance: " + property.name);
            if (w.size() > 4) return Fail(lineNumber, "gives " + property.name + " more than one default");
            if (w.size() == 4) {
                auto texture = Lookup(w[3], DefaultTextures);
                if (!texture) return Fail(lineNumber, "has an unknown default texture \"" + std::string(w[3]) + "\"");
                property.defaultTexture = *texture;
            }
        } else {
            const int components = ComponentCount(*type);
            // Either no defaults or one per component: "vec4 _Tint 1 1 1" has three for four and
            // fails, while "vec4 _Tint" alone is accepted and starts at zero.
            if (w.size() > 3 && static_cast<int>(w.size()) - 3 != components)
                return Fail(lineNumber, "gives " + property.name + " " + std::to_string(w.size() - 3) +
                                            " default values for " + std::to_string(components));
            // Components the type does not have stay 0, as do all four when no default is given.
            float values[4] = {0, 0, 0, 0};
            for (std::size_t i = 3; i < w.size(); ++i) {
                auto value = ParseFloat(w[i]);
                if (!value) return Fail(lineNumber, "has a default that is not a number: " + std::string(w[i]));
                values[i - 3] = *value;
            }
            property.defaultValue = {values[0], values[1], values[2], values[3]};
        }
        // Tested before the push, so the seventh value is taken and the eighth refused. Plain
        // uniforms have no such limit here.
        if (instanced && m_source.instanced.size() >= MaxInstancedValues)
            return Fail(lineNumber, "has more than " + std::to_string(MaxInstancedValues) + " instanced values");
        (instanced ? m_source.instanced : m_source.properties).push_back(std::move(property));
        return true;
    }

    // Returns false so that a caller can log and leave in one statement. That false travels up
    // through Line to Parse, which stops, so a file logs one error at most.
    bool Fail(int lineNumber, const std::string& what)
    {
        Log::Error("render: shader \"" + std::string(m_name) + "\" line " + std::to_string(lineNumber) + " " + what +
                   "; the shader is not used");
        return false;
    }

    // A view, not a copy: the name passed in must outlive the parser.
    std::string_view m_name;
    ShaderSource m_source;
    Section m_section = Section::Common;
    bool m_sawVertex = false;
    bool m_sawFragment = false;
};
}  // namespace

std::optional<ShaderSource> ParseShaderFile(std::string_view text, std::string_view shaderName)
{
    return Parser(shaderName).Parse(text);
}
