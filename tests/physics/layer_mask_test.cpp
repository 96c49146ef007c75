// Layer names and masks: the built-in names, the game's file, and what a malformed file is told.
#include <fstream>

#include "physics_fixture.h"
#include "platform/engine/content_error.h"
#include "platform/physics/layer_mask.h"
#include "support/temp_dir.h"

namespace physics_test {
namespace {

TEST(LayerMaskTest, MasksByNameUseTheGameTable) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("no such layer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(LayerMask::GetMask({"Default", "Water", "no such layer"}), (1 << 0) | (1 << 4));
    EXPECT_EQ(LayerMask::LayerToName(1), "TransparentFX");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST(LayerMaskTest, BitsAndLayers) {
    LayerMask mask = LayerMask::Of(31) | LayerMask::Of(4);
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_TRUE(mask.Contains(4));
    EXPECT_FALSE(mask.Contains(5));
    EXPECT_FALSE(mask.Contains(32));
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_TRUE(LayerMask::Everything().Contains(0));
    EXPECT_FALSE(LayerMask(PhysicsWorld::kDefaultRaycastLayers).Contains(2));
}

struct FileCase {
    const char* what;
    const char* text;
    bool ok;
};

TEST(LayerMaskTest, GameLayersComeFromAFile) {
    testing_support::TempDir dir;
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
    EXPECT_EQ(LayerNames::Load((dir.path() / "missing.json").string()).NameToLayer("UI"), 5);
}

TEST(LayerMaskTest, TheShippedLayerFileLoads) {
    LayerNames names = LayerNames::Load(std::string(SNIPER_CONTENT_DIR) + "/physics/layers.json");
    EXPECT_EQ(names.NameToLayer("Default"), 0);
}

}  // namespace
}  // namespace physics_test
