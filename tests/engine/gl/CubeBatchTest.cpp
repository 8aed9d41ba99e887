#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/CubeBatch.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// What a batch hands the renderer: a mesh per chunk, a sub-mesh per face direction.
class MeshCollector final : public DrawCollector {
public:
    void Add(const Mesh& mesh, int subMesh, const Material&, const Matrix4x4&, const MaterialPropertyBlock*, int,
             std::uint64_t) override
    {
        if (std::find(meshes.begin(), meshes.end(), &mesh) == meshes.end()) meshes.push_back(&mesh);
        directions.push_back(subMesh);
    }
    std::vector<const Mesh*> meshes;
    std::vector<int> directions;
};

std::vector<const Mesh*> ChunkMeshes(CubeBatch& batch)
{
    MeshCollector collector;
    batch.CollectDraws(collector, DrawView{});
    return collector.meshes;
}

// The faces of a solid box of cubes that a voxel builder would leave open:
// those on the grid's border or beside an empty cell.
std::uint8_t BuilderFaces(CubeCell c, int size)
{
    std::uint8_t faces = 0;
    if (c.y + 1 >= size) faces |= CubeFaces::YPlus;
    if (c.y - 1 < 0) faces |= CubeFaces::YMinus;
    if (c.z - 1 < 0) faces |= CubeFaces::ZMinus;
    if (c.z + 1 >= size) faces |= CubeFaces::ZPlus;
    if (c.x - 1 < 0) faces |= CubeFaces::XMinus;
    if (c.x + 1 >= size) faces |= CubeFaces::XPlus;
    return faces;
}

// The visible cubes of a solid size^3 block, as the builder makes them.
void AddSolidBlock(CubeBatch& batch, int size, CubeCell offset = {})
{
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            for (int z = 0; z < size; ++z) {
                const CubeCell c{x, y, z};
                const std::uint8_t faces = BuilderFaces(c, size);
                if (faces) batch.AddCube({x + offset.x, y + offset.y, z + offset.z}, {}, faces);
            }
}

class CubeBatchTest : public ::testing::Test {
protected:
    CubeBatch& MakeBatch()
    {
        GameObject* model = GameObject::Create("3DVox");
        return *model->AddComponent<CubeBatch>();
    }
    HeadlessPlatform m_platform{100, 100};
};

bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; }
}  // namespace

TEST_F(CubeBatchTest, OnlyFacesNobodyCanSeePastAreDrawn)
{
    const struct {
        const char* shape;
        std::vector<CubeCell> cells;
        std::size_t faces;
        std::size_t chunks;
    } cases[] = {
        {"one cube", {{0, 0, 0}}, 6, 1},
        {"two side by side", {{0, 0, 0}, {1, 0, 0}}, 10, 1},
        {"two across a chunk border", {{15, 0, 0}, {16, 0, 0}}, 10, 2},
        {"two across the border below zero", {{-1, 3, 2}, {0, 3, 2}}, 10, 2},
        {"a row of three", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, 14, 1},
        {"two touching at an edge only", {{0, 0, 0}, {1, 1, 0}}, 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        CubeBatch& batch = MakeBatch();
        for (const CubeCell& cell : c.cells) EXPECT_GE(batch.AddCube(cell, {}), 0);
        EXPECT_EQ(batch.Stats().faces, c.faces);
        EXPECT_EQ(batch.Stats().chunks, c.chunks);
    }
}

TEST_F(CubeBatchTest, ASolidBlockFromTheBuilderDrawsItsSkinOnly)
{
    CubeBatch& batch = MakeBatch();
    AddSolidBlock(batch, 3);   // 26 cubes: the middle voxel is hidden and not added
    EXPECT_EQ(batch.CubeCount(), 26u);
    EXPECT_EQ(batch.Stats().faces, 54u);
}

TEST_F(CubeBatchTest, RemovingACubeOpensTheFacesOfItsNeighbours)
{
    CubeBatch& batch = MakeBatch();
    AddSolidBlock(batch, 3);
    const int front = batch.CubeAt({1, 1, 0});
    ASSERT_GE(front, 0);
    batch.RemoveCube(front);
    // Its own face goes; the four cubes around it in the batch now show a face
    // into the hole (the hidden middle voxel is not the batch's).
    EXPECT_EQ(batch.Stats().faces, 54u - 1u + 4u);
    EXPECT_EQ(batch.CubeAt({1, 1, 0}), -1);
    EXPECT_FALSE(batch.HasCube(front));
    EXPECT_EQ(batch.CubeCount(), 25u);
    batch.SetColor(front, Color::red);   // a gone id is ignored
    EXPECT_FALSE(batch.Look(front).has_value());

    // A cube put back closes them again.
    EXPECT_GE(batch.AddCube({1, 1, 0}, {}, CubeFaces::ZMinus), 0);
    EXPECT_EQ(batch.Stats().faces, 54u);
}

TEST_F(CubeBatchTest, ACellHoldsOneCube)
{
    CubeBatch& batch = MakeBatch();
    const int first = batch.AddCube({2, 2, 2}, {});
    QuietLog log;
    EXPECT_EQ(batch.AddCube({2, 2, 2}, {}), -1);
    EXPECT_TRUE(log.Contains("holds a cube already"));
    EXPECT_EQ(batch.CubeAt({2, 2, 2}), first);
    EXPECT_EQ(batch.CubeCount(), 1u);
}

TEST_F(CubeBatchTest, ALookChangeRewritesOnlyItsChunksValues)
{
    CubeBatch& batch = MakeBatch();
    const int left = batch.AddCube({0, 0, 0}, {});
    const int leftNeighbour = batch.AddCube({1, 0, 0}, {});
    batch.AddCube({40, 0, 0}, {});   // a chunk of its own
    const std::vector<const Mesh*> meshes = ChunkMeshes(batch);
    ASSERT_EQ(meshes.size(), 2u);
    std::vector<std::uint64_t> geometry, values;
    for (const Mesh* mesh : meshes) {
        geometry.push_back(mesh->Version());
        values.push_back(mesh->ValuesVersion());
    }

    const Color tint{1, 0, 0, 0.5f};
    batch.SetColor(left, tint);
    batch.SetHighlighted(left, true);
    EXPECT_EQ(ChunkMeshes(batch), meshes);   // the same meshes, not new ones
    EXPECT_EQ(meshes[0]->Version(), geometry[0]);
    EXPECT_NE(meshes[0]->ValuesVersion(), values[0]);
    EXPECT_EQ(meshes[1]->Version(), geometry[1]);
    EXPECT_EQ(meshes[1]->ValuesVersion(), values[1]);

    // The cube's own vertices carry the new values, its neighbour's the old.
    const Mesh::VertexValues* colours = meshes[0]->FindVertexValues(Shader::PropertyToID("_Color"));
    const Mesh::VertexValues* highlighted = meshes[0]->FindVertexValues(Shader::PropertyToID("_Highlighted"));
    ASSERT_TRUE(colours && highlighted);
    ASSERT_EQ(colours->colors.size(), meshes[0]->vertices().size());
    const std::size_t leftVertices = 5 * 4;   // five faces: the sixth touches its neighbour
    for (std::size_t v = 0; v < colours->colors.size(); ++v) {
        const bool own = v < leftVertices;
        EXPECT_EQ(colours->colors[v], own ? tint.ToColor32() : Color32(255, 255, 255, 255)) << v;
        EXPECT_EQ(highlighted->numbers[v], own ? 1.0f : 0.0f) << v;
    }
    EXPECT_EQ(batch.Look(left)->color, tint.ToColor32().ToColor());
    EXPECT_FALSE(batch.Look(leftNeighbour)->highlighted);
}

TEST_F(CubeBatchTest, NumberPicturesBecomeLayersOfOneArray)
{
    CubeBatch& batch = MakeBatch();
    auto one = std::make_shared<Texture2D>(8, 8);
    auto two = std::make_shared<Texture2D>(8, 8);
    auto odd = std::make_shared<Texture2D>(4, 8);
    const int a = batch.AddCube({0, 0, 0}, {Color::white, Color::white, false, one});
    const int b = batch.AddCube({2, 0, 0}, {Color::white, Color::white, false, two});
    const int c = batch.AddCube({4, 0, 0}, {Color::white, Color::white, false, one});
    QuietLog log;
    const int d = batch.AddCube({6, 0, 0}, {Color::white, Color::white, false, odd});
    EXPECT_GT(log.ErrorCount(), 0);

    const Mesh* mesh = ChunkMeshes(batch).front();
    const auto& layers = mesh->FindVertexValues(Shader::PropertyToID("_TextureIndex"))->numbers;
    ASSERT_EQ(layers.size(), 4u * 6u * 4u);
    EXPECT_EQ(layers[0], 0.0f);        // cube a
    EXPECT_EQ(layers[24], 1.0f);       // cube b
    EXPECT_EQ(layers[48], 0.0f);       // cube c shares a's picture
    EXPECT_EQ(layers[72], -1.0f);      // a picture of another size shows no number
    EXPECT_EQ(batch.Look(a)->number, one);
    EXPECT_EQ(batch.Look(d)->number, nullptr);

    batch.SetNumber(b, nullptr);   // coloured: the number goes
    EXPECT_EQ(layers[24], -1.0f);
    EXPECT_EQ(batch.Look(b)->number, nullptr);
    (void)c;
}

TEST_F(CubeBatchTest, RaysFindTheFirstCubeTheyMeet)
{
    CubeBatch& batch = MakeBatch();
    // Cells 0..3 on x at y 0, z 0, plus one behind at z 2; cell centres at the cell's numbers.
    for (int x = 0; x < 4; ++x) batch.AddCube({x, 0, 0}, {});
    const int behind = batch.AddCube({1, 0, 2}, {});
    const struct {
        const char* ray;
        Ray value;
        float maxDistance;
        int expectCell;   // x of the hit cell at z 0, or -1 none, or 99 the cube behind
        Vector3 normal;
        float distance;
    } cases[] = {
        {"straight on from the front", {{1, 0, -5}, {0, 0, 1}}, 100, 1, {0, 0, -1}, 4.5f},
        {"from the left along the row", {{-3, 0, 0}, {1, 0, 0}}, 100, 0, {-1, 0, 0}, 2.5f},
        {"from the right along the row", {{9, 0, 0}, {-1, 0, 0}}, 100, 3, {1, 0, 0}, 5.5f},
        {"from above", {{2, 7, 0}, {0, -1, 0}}, 100, 2, {0, 1, 0}, 6.5f},
        {"from behind reaches the back cube first", {{1, 0, 9}, {0, 0, -1}}, 100, 99, {0, 0, 1}, 6.5f},
        {"a slanted ray", {{-1.5f, 0, -2}, Vector3{1, 0, 1}.Normalized()}, 100, 0, {0, 0, -1},
         std::sqrt(2.0f) * 1.5f},
        {"past the row", {{1, 2, -5}, {0, 0, 1}}, 100, -1, {}, 0},
        {"too short", {{1, 0, -5}, {0, 0, 1}}, 4.0f, -1, {}, 0},
        {"pointing away", {{1, 0, -5}, {0, 0, -1}}, 100, -1, {}, 0},
        {"starting inside a cube goes on to the next", {{0, 0, 0}, {1, 0, 0}}, 100, 1, {-1, 0, 0}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ray);
        const auto hit = batch.Raycast(c.value, c.maxDistance);
        if (c.expectCell < 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        if (c.expectCell == 99) {
            EXPECT_EQ(hit->cube, behind);
        } else {
            EXPECT_EQ(hit->cell, (CubeCell{c.expectCell, 0, 0}));
            EXPECT_EQ(hit->cube, batch.CubeAt({c.expectCell, 0, 0}));
        }
        EXPECT_TRUE(Near(hit->normal, c.normal));
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_TRUE(Near(hit->point, c.value.GetPoint(c.distance)));
    }
}

TEST_F(CubeBatchTest, RaysFollowTheModelsTransformAndGrid)
{
    CubeBatch& batch = MakeBatch();
    // The builder's layout: a 4 x 2 x 6 model centred on its object.
    batch.SetGrid({-1.5f, -0.5f, -2.5f}, 1.0f);
    batch.AddCube({0, 0, 0}, {});
    Transform& model = batch.GetTransform();
    model.SetPosition({10, 0, 0});
    model.SetRotation(Quaternion::Euler(0, 90, 0));   // local +x turns to world -z
    model.SetLocalScale({2, 2, 2});
    // Cell (0, 0, 0) is centred at local (-1.5, -0.5, -2.5): world (10 - 5, -1, 3).
    const auto hit = batch.Raycast({{5, -1, -20}, {0, 0, 1}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->cell, (CubeCell{0, 0, 0}));
    EXPECT_NEAR(hit->distance, 22.0f, 1e-3f);   // the face at world z 3 - 1
    EXPECT_TRUE(Near(hit->normal, {0, 0, -1}));
    EXPECT_FALSE(batch.Raycast({{7.5f, -1, -20}, {0, 0, 1}}).has_value());
}

TEST_F(CubeBatchTest, CameraRaysGoThroughItsViewportOnly)
{
    CubeBatch& batch = MakeBatch();
    batch.AddCube({0, 0, 0}, {});
    GameObject* object = GameObject::Create("Main Camera");
    object->GetTransform().SetPosition({0, 0, 0});   // inside the model, as the 3D game's camera sits
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2.0f);
    camera->SetNearClipPlane(-50.0f);
    camera->SetFarClipPlane(50.0f);
    camera->SetRect({0.0f, 0.5f, 1.0f, 0.5f});   // the upper half of the 100 x 100 screen

    // The viewport's middle (50, 75) looks at the cube; (50, 25) lies below the viewport.
    const auto hit = camera ? batch.RaycastFromCamera(*camera, {50, 75}) : std::nullopt;
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->cell, (CubeCell{0, 0, 0}));
    EXPECT_TRUE(Near(hit->normal, {0, 0, -1}));
    EXPECT_FALSE(batch.RaycastFromCamera(*camera, {50, 25}).has_value());
    // Two units to the right in a viewport 4 units high and 100 pixels wide by 50 high.
    EXPECT_FALSE(batch.RaycastFromCamera(*camera, {50 + 25, 75}).has_value());
}

TEST_F(CubeBatchTest, ACameraDrawsOnlyFacesTurnedToItAndChunksInView)
{
    CubeBatch& batch = MakeBatch();
    batch.AddCube({0, 0, 0}, {});
    batch.AddCube({100, 0, 0}, {});   // far to the right, out of the view below
    GameObject* object = GameObject::Create("Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3.0f);
    camera->SetNearClipPlane(-50.0f);
    camera->SetFarClipPlane(50.0f);
    const struct {
        const char* view;
        Vector3 euler;
        bool orthographic;
        std::vector<int> directions;   // CubeFaces order: y+, y-, z-, z+, x-, x+
    } cases[] = {
        {"straight along +z", {0, 0, 0}, true, {2}},
        {"the game's angle", {22, -35, 0}, true, {0, 2, 5}},
        {"from below, turned the other way", {-30, 140, 0}, true, {1, 3, 4}},
        // Seen in perspective, the sides of a chunk may show: only the face turned away is left out.
        {"perspective straight along +z from the front", {0, 0, 0}, false, {2, 0, 1, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        object->GetTransform().SetRotation(Quaternion::Euler(c.euler));
        object->GetTransform().SetPosition(c.orthographic ? Vector3{} : Vector3{0, 0, -10});
        camera->SetOrthographic(c.orthographic);
        camera->SetNearClipPlane(c.orthographic ? -50.0f : 0.3f);
        const Transform& t = object->GetTransform();
        DrawView view{t.GetPosition(), t.Forward(), t.Right(), t.Up(), c.orthographic,
                      camera->projectionMatrix() * camera->worldToCameraMatrix()};
        MeshCollector collector;
        batch.CollectDraws(collector, view);
        std::vector<int> expected = c.directions, drawn = collector.directions;
        std::sort(expected.begin(), expected.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(collector.meshes.size(), 1u) << "the far chunk is left out";
    }
}
