/*
 * Checks the path of a shader file from its text to a material. The first two tests hand text
 * straight to the parser and look at the state, properties and stages it yields, or at the logged
 * reason for a refusal. The last writes a file into a temporary package, finds it by name and
 * checks what materials take from it. That one changes the global package path, so it must put it
 * back.
 */
#include "engine/io/Folders.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderFile.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(ShaderFile, DirectivesSetStateAndPropertiesAndStagesKeepTheirLines)
{
    const auto source = ParseShaderFile("// shared\n"
                                        "#pragma queue Transparent\n"
                                        "#pragma blend SrcAlpha OneMinusSrcAlpha\n"
                                        "#pragma zwrite off\n"
                                        "#pragma ztest Always\n"
                                        "#pragma cull front\n"
                                        "#pragma property float _Alpha 0.5\n"
                                        "#pragma property sampler2D _ResTex clear\n"
                                        "#pragma instanced vec4 _Color 1 1 1 1\n"
                                        "#pragma vertex\n"
                                        "void main() {}\n"
                                        "#pragma fragment\n"
                                        "out vec4 c;\n"
                                        "void main() { c = vec4(_Alpha); }\n",
                                        "Test/All");
    // Stops the test on a failed parse, since the lines below reach into the result.
    ASSERT_TRUE(source);
    // The queue name Transparent stands for 3000; a plain number is taken as well, as the 3100
    // further down shows.
    EXPECT_EQ(source->state.queue, 3000);
    EXPECT_TRUE(source->state.blend);
    EXPECT_EQ(source->state.sourceFactor, BlendFactor::SrcAlpha);
    EXPECT_EQ(source->state.destinationFactor, BlendFactor::OneMinusSrcAlpha);
    EXPECT_FALSE(source->state.zWrite);
    EXPECT_EQ(source->state.zTest, DepthTest::Always);
    EXPECT_EQ(source->state.cull, CullMode::Front);
    // The sampler counts as a property beside the float, while the instanced value goes into a
    // list of its own.
    ASSERT_EQ(source->properties.size(), 2u);
    EXPECT_EQ(source->properties[0].name, "_Alpha");
    // A single default fills the first component and leaves the others zero.
    EXPECT_EQ(source->properties[0].defaultValue, (Vector4{0.5f, 0, 0, 0}));
    EXPECT_EQ(source->properties[1].defaultTexture, DefaultTexture::Clear);
    ASSERT_EQ(source->instanced.size(), 1u);
    EXPECT_EQ(source->instanced[0].defaultValue, (Vector4{1, 1, 1, 1}));
    // Compiler errors name file lines: each stage starts where it starts in the file.
    EXPECT_EQ(source->vertexFirstLine, 11);
    EXPECT_EQ(source->fragmentFirstLine, 13);
    EXPECT_EQ(source->vertex, "void main() {}\n\n");
    EXPECT_EQ(source->fragment.substr(0, 11), "out vec4 c;");
}

TEST(ShaderFile, AFaultyFileIsRefusedWithItsLine)
{
    // Each text has one fault, paired with a piece of the message expected for it. In the fourth,
    // vec4 needs four defaults and gets two.
    const struct { const char* text; const char* says; } cases[] = {
        {"#pragma vertex\n#pragma fragment\n#pragma wobble on\n", "line 3"},
        {"#pragma vertex\nvoid main() {}\n", "no #pragma fragment"},
        {"#pragma fragment\nvoid main() {}\n", "no #pragma vertex"},
        {"#pragma property vec4 _C 1 1\n#pragma vertex\n#pragma fragment\n", "2 default values for 4"},
        {"#pragma property mat3 _M\n#pragma vertex\n#pragma fragment\n", "unknown property type"},
        {"#pragma instanced sampler2D _T\n#pragma vertex\n#pragma fragment\n", "per instance"},
        {"#pragma property float _A\n#pragma instanced float _A\n#pragma vertex\n#pragma fragment\n", "twice"},
        {"#pragma blend SrcAlpha Sideways\n#pragma vertex\n#pragma fragment\n", "blend factor"},
        {"#pragma vertex\n#pragma fragment\n#pragma vertex\n", "second #pragma vertex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // checks.
        QuietLog log;
        EXPECT_FALSE(ParseShaderFile(c.text, "Test/Faulty"));
        // The first logged line is added to a failure's output. The empty check comes first
        // because front() on an empty container is undefined.
        EXPECT_TRUE(log.Contains("\"Test/Faulty\"")) << (log.Lines().empty() ? "" : log.Lines().front().second);
        EXPECT_TRUE(log.Contains(c.says)) << (log.Lines().empty() ? "" : log.Lines().front().second);
    }
}

TEST(ShaderFile, ShaderIsFoundByNameInThePackageAndSetsTheMaterialsQueue)
{
    TempDir package;
    std::filesystem::create_directories(package / "shaders/Custom");
    WriteTextFile(package / "shaders/Custom/Fade.glsl",
                  "#pragma queue 3100\n#pragma instanced float _Alpha 1\n#pragma vertex\n#pragma fragment\n");
    // Kept so that the end of the test can restore it; the package path outlives this test and the
    // temporary folder does not.
    const std::string previous = Folders::PackagePath();
    Folders::SetPackagePath(package.Path().string());
    // Makes the lookups that follow go to the new package path; the same call is needed again once
    // the old path is back.
    Shader::ReloadAll();

    auto shader = Shader::Find("Custom/Fade");
    // Asking twice gives the same shader object, not a second one.
    EXPECT_EQ(Shader::Find("Custom/Fade"), shader);
    EXPECT_TRUE(shader->isSupported());
    Material material(shader);
    EXPECT_EQ(material.renderQueue(), 3100);
    // The file sets no blending, only a queue of 3100, and the material still counts as
    // transparent.
    EXPECT_TRUE(material.IsTransparent());
    EXPECT_EQ(material.GetFloat("_Alpha"), 1.0f);   // the shader's default until set

    // Instanced values do not part materials; anything else does.
    Material a(shader), b(shader);
    a.SetFloat("_Alpha", 0.2f);
    b.SetFloat("_Alpha", 0.9f);
    // _Alpha is declared instanced, so 0.2 and 0.9 leave the signatures equal. _Other is not
    // declared by the shader at all, yet setting it on one material parts them.
    EXPECT_EQ(a.BatchSignature(), b.BatchSignature());
    b.SetFloat("_Other", 1.0f);
    EXPECT_NE(a.BatchSignature(), b.BatchSignature());

    // A name that climbs out of the folder, or a file that is not there, is simply unsupported.
    EXPECT_FALSE(Shader::Find("../outside")->isSupported());
    EXPECT_FALSE(Shader::Find("Custom/Missing")->isSupported());
    // With no file to set a queue, the material falls back to the geometry queue.
    EXPECT_EQ(Material(Shader::Find("Custom/Missing")).renderQueue(), Material::GeometryQueue);

    // Reached even when a check above fails, since EXPECT macros let the test go on. The path is
    // set before the reload, so the reload sees the old package.
    Folders::SetPackagePath(previous);
    Shader::ReloadAll();
}
