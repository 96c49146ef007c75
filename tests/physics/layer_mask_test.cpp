// Layer names and masks: the built-in names, the game's file, and what a malformed file is told.
#include <fstream>

#include "physics_fixture.h"
#include "platform/engine/content_error.h"
#include "platform/engine/scene_builder.h"
#include "platform/physics/layer_mask.h"
#include "platform/platform_components.h"
#include "support/temp_dir.h"

namespace physics_test {
namespace {

// Exercises layer names and bit masks from the name table up to a filtered ray cast. Name lookups
// go through an engine, whose table holds built-in names plus those of its content folder's JSON
// file; the file loader is also driven directly with good and malformed text. The last test joins
// the pieces: scene text names layers, the builder turns them into layer numbers and mask bits,
// and a ray uses the resulting mask to choose its target. Names must be registered and objects
// built before masks can be read back.
TEST(LayerMaskTest, MasksByNameUseTheGameTable) {
    platform::Engine engine;
    EXPECT_EQ(LayerMask::NameToLayer(engine, "Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer(engine, "Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer(engine, "UI"), 5);
    // -1 means not found, so a caller has to test for it before using the result as a shift count.
    EXPECT_EQ(LayerMask::NameToLayer(engine, "no such layer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(engine, ""), -1)
        << "unnamed layers are not found by an empty name";
    // An unknown name adds no bit and does not spoil the rest: bit 0 and bit 4 give 1 + 16 = 17.
    EXPECT_EQ(LayerMask::GetMask(engine, {"Default", "Water", "no such layer"}),
              (1 << 0) | (1 << 4));
    EXPECT_EQ(LayerMask::LayerToName(engine, 1), "TransparentFX");
    // An unnamed layer and a number beyond 31 give the same empty name, so the result cannot tell
    // them apart.
    EXPECT_EQ(LayerMask::LayerToName(engine, 3), "");
    EXPECT_EQ(LayerMask::LayerToName(engine, 40), "");
}

// Two engines live side by side with different content folders, so a table shared across the
// process would fail one of the lookups.
TEST(LayerMaskTest, TheTableComesFromTheRunsContentFolder) {
    testing_support::TempDir content;
    // The file is written before the engine is constructed, so the test does not depend on when
    // the table is read.
    content.Write("physics/layers.json", R"({"12": "OnlyInThisFolder"})");
    platform::EngineConfig config;
    config.contentDir = content.path();
    platform::Engine run(config);
    platform::Engine shipped;
    EXPECT_EQ(LayerMask::NameToLayer(run, "OnlyInThisFolder"), 12);
    EXPECT_EQ(LayerMask::NameToLayer(shipped, "OnlyInThisFolder"), -1);
    EXPECT_EQ(LayerMask::GetMask(run, {"OnlyInThisFolder", "UI"}), (1 << 12) | (1 << 5));
}

TEST(LayerMaskTest, BitsAndLayers) {
    // Layer 31 is the top bit of a 32-bit mask, the case where a signed value turns negative.
    LayerMask mask = LayerMask::Of(31) | LayerMask::Of(4);
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_TRUE(mask.Contains(4));
    EXPECT_FALSE(mask.Contains(5));
    // 32 and -1 are not valid shift counts for a 32-bit value, so they must be answered by a range
    // check.
    EXPECT_FALSE(mask.Contains(32));
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_TRUE(LayerMask::Everything().Contains(0));
    EXPECT_FALSE(LayerMask(PhysicsWorld::kDefaultRaycastLayers).Contains(2));
}

// One layer file and its verdict; when ok is false, loading must throw ContentError.
struct FileCase {
    const char* what;
    const char* text;
    bool ok;
};

TEST(LayerMaskTest, GameLayersComeFromAFile) {
    testing_support::TempDir dir;
    // Repeating a built-in name on its own number is accepted, as with 0 and Default, while giving
    // layer 4 another name is refused.
    const FileCase cases[] = {
        {"game layers", R"({"8": "Enemy", "9": "Player", "0": "Default"})", true},
        {"renames a built-in layer", R"({"4": "Lava"})", false},
        {"layer out of range", R"({"32": "Sky"})", false},
        {"not a number", R"({"eight": "Enemy"})", false},
        {"one name twice", R"({"8": "Enemy", "9": "Enemy"})", false},
        {"empty name", R"({"8": ""})", false},
        {"not an object", R"(["Enemy"])", false},
        {"not JSON", "{", false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = (dir.path() / "layers.json").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens it. Opening also truncates, which clears the previous case's text.
        std::ofstream(path) << c.text;
        if (!c.ok) {
            EXPECT_THROW(LayerNames::Load(path), ContentError);
            continue;
        }
        LayerNames names = LayerNames::Load(path);
        EXPECT_EQ(names.NameToLayer("Enemy"), 8);
        EXPECT_EQ(names.LayerToName(9), "Player");
        EXPECT_EQ(names.NameToLayer("Water"), 4) << "built-ins stay";
    }
    // A missing file is not an error here; the built-in names still answer.
    EXPECT_EQ(LayerNames::Load((dir.path() / "missing.json").string()).NameToLayer("UI"), 5);
}

TEST(LayerMaskTest, TheShippedLayerFileLoads) {
    LayerNames names = LayerNames::Load(std::string(SNIPER_CONTENT_DIR) + "/physics/layers.json");
    EXPECT_EQ(names.NameToLayer("Default"), 0);
    // The bound of 8 catches two mistakes at once: a missing name, which gives -1, and a game
    // layer placed among numbers 0 to 7.
    for (const char* layer :
         {"Player", "Enemy", "Hostage", "MissionObject", "Environment", "Debris", "BulletCamera"})
        EXPECT_GE(names.NameToLayer(layer), 8) << layer;
}

/// Casts the shot as the firing system does: along +z, against its mask.
struct Shooter : Component {
    LayerMask mask;
    // The key given here is the field name in scene text and also appears in issue paths such as
    // Shooter.mask.
    void Fields(FieldVisitor& v) override { v("mask", mask); }
};

TEST(LayerMaskTest, ScenesNameLayersAndMasksAndTheRayHonoursThem) {
    Engine engine;
    RegisterPlatformComponents(engine.registry());
    engine.registry().Register<Shooter>("Shooter");
    auto objects = nlohmann::json::parse(R"([
        {"id": "scope", "name": "Scope", "components": [{"type": "Shooter", "fields": {
            "mask": {"layers": ["Enemy", "Hostage", "MissionObject", "Environment"]}}}]},
        {"id": "rig", "name": "Rig", "layer": "Player", "position": [0, 0, 2],
         "components": [{"type": "BoxCollider"}]},
        {"id": "enemy", "name": "Enemy", "layer": "Enemy", "position": [0, 0, 6],
         "components": [{"type": "BoxCollider"}]},
        {"id": "bad", "name": "Bad", "layer": "Lava", "components": [
            {"type": "Shooter", "fields": {"mask": {"layers": ["Enemy", "Lava", 3]}}},
            {"type": "Shooter", "fields": {"mask": {"value": 4608}}},
            {"type": "Shooter", "fields": {"mask": 4608}}]}])");
    BuildOptions options;
    options.scene = engine.activeScene();
    // Bad fields do not stop the build: they are collected as issues, and the object that holds
    // them still exists.
    BuildResult built = BuildObjects(engine, objects, "shot.json", options);
    std::vector<std::string> lines;
    for (const auto& i : built.issues)
        lines.push_back(i.ToString());
    const std::vector<std::string> expected{
        "shot.json: object 'bad', field layer: unknown layer 'Lava'",
        "shot.json: object 'bad', field Shooter.mask.layers[1]: unknown layer 'Lava'",
        "shot.json: object 'bad', field Shooter.mask.layers[2]: expected a string",
        "shot.json: object 'bad', field Shooter.mask: expected a layer mask {\"layers\": "
        "[\"<name>\", ...]} or {\"value\": <bits>}"};
    EXPECT_EQ(lines, expected);

    const Shooter& scope = *built.byId["scope"]->GetComponent<Shooter>();
    EXPECT_EQ(scope.mask.value,
              LayerMask::GetMask(engine, {"Enemy", "Hostage", "MissionObject", "Environment"}));
    EXPECT_EQ(built.byId["rig"]->layer(), LayerMask::NameToLayer(engine, "Player"));
    // 4608 is 4096 + 512, so the raw form sets bits 12 and 9 without naming layers.
    EXPECT_EQ(built.byId["bad"]->GetComponents<Shooter>()[1]->mask.value, 4608);
    // One bad entry rejects the whole list, so the valid Enemy at index 0 leaves no bit behind.
    EXPECT_EQ(built.byId["bad"]->GetComponents<Shooter>()[0]->mask.value, 0) << "left as it was";

    engine.RunFrames(1);
    // The rig's front face at 1.5 is nearer than the enemy's at 5.5, but the mask leaves out
    // Player.
    auto hit = Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, scope.mask);
    ASSERT_TRUE(hit) << "the ray passes the player's own rig";
    EXPECT_EQ(&hit->collider->gameObject(), built.byId["enemy"]);
    EXPECT_EQ(&Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, 100)->collider->gameObject(),
              built.byId["rig"])
        << "the default mask stops at the rig";

    GameObject& copy = engine.Instantiate(*built.byId["scope"]);
    EXPECT_EQ(copy.GetComponent<Shooter>()->mask.value, scope.mask.value) << "copies keep it";
}

}  // namespace
}  // namespace physics_test
