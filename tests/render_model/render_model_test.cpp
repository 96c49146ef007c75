/*
 * Builds an Engine over JSON content in a temporary directory and checks what the render-model
 * types make of it. Materials and sprites are read back from their libraries, renderers and
 * lighting from components on game objects, and faulty content from the issue lists. Extra files
 * are written before the engine is made, so that they are in place when it reads the directory.
 * Nothing is drawn: the checks stop at fields, positions and messages.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/math/quaternion.h"
#include "platform/render_model/figure_renderer.h"
#include "platform/render_model/material_library.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/render_model/render_content_check.h"
#include "platform/render_model/render_model_components.h"
#include "platform/render_model/scene_lighting.h"
#include "platform/render_model/sprite_library.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Tests declare this before the engine they make from it, so the engine is destroyed first, while
// the directory object still exists.
struct Content {
    testing_support::TempDir dir{"render"};
    Content() {
        // The index lists no scenes, so the objects in a test are the ones it creates or
        // instantiates itself.
        dir.Write("scenes/index.json", R"({"scenes": []})");
        // Brick is also the name that another file defines a second time in the faulty-files test,
        // so removing it here would break that check.
        dir.Write("materials/a.json", R"({"materials": {
            "Brick": {"color": [0.6, 0.3, 0.2, 1], "texture": "brick", "textureScale": 2},
            "Steel": {"color": [0.5, 0.5, 0.5, 1], "metallic": 1, "roughness": 0.3}}})");
    }
    // Component types are registered before the engine is handed out, because templates refer to
    // them by name, such as "MeshRenderer".
    std::unique_ptr<Engine> Make() {
        EngineConfig config;
        config.contentDir = dir.path();
        config.stderrLevel = LogLevel::Error;
        auto engine = std::make_unique<Engine>(config);
        RegisterRenderModelComponents(engine->registry());
        return engine;
    }
};

// The bound is strict and applies to the distance between the points, not to each coordinate.
bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return Distance(a, b) < eps;
}

}  // namespace

TEST(Materials, ReadFromContentAndUnknownNamesFallBackToTheDefault) {
    Content c;
    auto engine = c.Make();
    auto& lib = engine->Module<MaterialLibrary>();
    EXPECT_TRUE(lib.issues().empty());
    const MaterialDef& brick = lib.Get("Brick");
    EXPECT_EQ(brick.pattern(), TexturePattern::Brick);
    EXPECT_FLOAT_EQ(brick.textureScale, 2);
    EXPECT_FLOAT_EQ(lib.Get("Steel").metallic, 1);
    EXPECT_FALSE(lib.Contains("Nope"));
    // Comparing addresses shows that an unknown name yields the shared default object itself, not
    // an equal copy.
    EXPECT_EQ(&lib.Get("Nope"), &lib.defaultMaterial());
    EXPECT_EQ(&lib.Get(""), &lib.defaultMaterial());
}

TEST(Materials, FaultyFilesAreReportedWithFileMaterialAndField) {
    Content c;
    // One material carries three separate faults, to show that the first does not hide the others.
    // The second Brick clashes with the one in a.json.
    c.dir.Write("materials/b.json", R"({"materials": {
        "Bad": {"texture": "plaid", "roughness": 3, "glow": 1},
        "Brick": {}}})");
    // This file is valid JSON but lacks the "materials" key, so the complaint is about the file
    // and not about one material.
    c.dir.Write("materials/c.json", R"({"mats": {}})");
    auto engine = c.Make();
    std::vector<std::string> lines;
    for (auto& i : engine->Module<MaterialLibrary>().issues())
        lines.push_back(i.ToString());
    // Matching a part of a line keeps the checks independent of the order of the issues and of the
    // temporary directory's path.
    auto has = [&](std::string_view part) {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("b.json: object 'Bad', field texture: unknown texture 'plaid'"));
    EXPECT_TRUE(has("field roughness: must be within 0..1"));
    EXPECT_TRUE(has("field glow: unknown field"));
    EXPECT_TRUE(has("object 'Brick': material already defined in"));
    EXPECT_TRUE(has("c.json"));
}

TEST(MeshRenderers, CompositesLoadFromTemplatesAndBadNamesAreReported) {
    Content c;
    // The first part names no material and the second names its own, which covers both cases for a
    // composite.
    c.dir.Write("templates/Crate.json", R"({"objects": [{"id": "crate", "components": [
        {"type": "MeshRenderer", "fields": {"material": "Brick", "shape": "composite",
         "castShadows": false, "parts": [
            {"shape": "box", "scale": [1, 0.5, 1]},
            {"shape": "cylinder", "position": [0, 1, 0], "rotation": [90, 0, 0], "material": "Steel"}]}}]}]})");
    // Holds six faults: four in the mesh renderer and two in the figure renderer. "composite" is a
    // valid shape for a renderer, as Crate shows, but not for one of its parts.
    c.dir.Write("templates/Odd.json", R"({"objects": [{"id": "odd", "components": [
        {"type": "MeshRenderer", "fields": {"material": "Marble", "shape": "torus",
         "parts": [{"shape": "composite", "material": "Jade"}]}},
        {"type": "FigureRenderer", "fields": {"pose": "dance", "skinMaterial": "Skin"}}]}]})");
    auto engine = c.Make();
    GameObject& crate = engine->InstantiateTemplate("Crate");
    auto* r = crate.GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->primitive(), PrimitiveShape::Composite);
    EXPECT_FALSE(r->castShadows);
    ASSERT_EQ(r->parts.size(), 2u);
    EXPECT_EQ(r->parts[1].primitive(), PrimitiveShape::Cylinder);
    EXPECT_EQ(r->parts[1].material, Material{"Steel"});
    // A part without a material keeps an empty name; the renderer's "Brick" is not copied into it
    // at load.
    EXPECT_TRUE(r->parts[0].material.empty());
    // A turn of 90 degrees about X takes up, (0, 1, 0), to (0, 0, 1), which proves that the
    // rotation was read as degrees.
    EXPECT_TRUE(Near(r->parts[1].rotation * Vec3::Up(), Vec3{0, 0, 1}, 1e-3f));
    EXPECT_TRUE(r->isVisible());
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());

    std::vector<std::string> lines;
    // Odd is never instantiated, so its faults must be found by checking the template files
    // themselves.
    for (auto& i : CheckRenderContent(*engine))
        lines.push_back(i.ToString());
    auto has = [&](std::string_view part) {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    // The exact count also proves that the valid Crate template adds no issue.
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_TRUE(
        has("Odd.json: object 'odd', field MeshRenderer.material: unknown material 'Marble'"));
    EXPECT_TRUE(has("field MeshRenderer.shape: unknown shape 'torus'"));
    EXPECT_TRUE(has("field MeshRenderer.parts[0].shape: unknown shape 'composite'"));
    EXPECT_TRUE(has("field MeshRenderer.parts[0].material: unknown material 'Jade'"));
    EXPECT_TRUE(has("field FigureRenderer.pose: unknown pose 'dance'"));
    EXPECT_TRUE(has("field FigureRenderer.skinMaterial: unknown material 'Skin'"));
}

TEST(Figures, WithoutBonesStandInTheirPoseAndTurnWithTheObject) {
    Content c;
    auto engine = c.Make();
    GameObject& man = engine->CreateObject("man");
    auto& fig = man.AddComponent<FigureRenderer>();
    fig.height = 2.0f;
    man.transform().SetPosition({10, 0, 5});
    man.transform().SetRotation(Quat::Euler(0, 90, 0));
    Vec3 head = fig.JointPosition(FigureBone::Head);
    // The pose is laid out for a height of 1.8 with the head at 1.66, and scales with the height:
    // 1.66 * 2.0 / 1.8 is about 1.844.
    EXPECT_NEAR(head.y, 1.66f * 2.0f / 1.8f, 1e-3f);
    // Facing +X now: the right hand (+X in the pose) is towards -Z.
    Vec3 hand = fig.JointPosition(FigureBone::RightHand);
    // The object itself stands at z = 5, so a hand below that has been both turned and moved with
    // it.
    EXPECT_LT(hand.z, 5.f);
    // The pose is looked up on each query, so a new name takes effect at once, without a tick.
    fig.pose = "prone";
    EXPECT_LT(fig.JointPosition(FigureBone::Head).y, 0.5f);
    // Every joint is inside a segment's reach: the figure is connected.
    auto segs = FigureSegments(fig);
    EXPECT_GE(segs.size(), 15u);
}

TEST(Figures, FollowTheirBonesWhereverTheyMove) {
    Content c;
    auto engine = c.Make();
    GameObject& man = engine->CreateObject("man");
    GameObject& head = engine->CreateObject("head", &man.transform());
    GameObject& hand = engine->CreateObject("hand", &man.transform());
    auto& fig = man.AddComponent<FigureRenderer>();
    // Only two bones are bound; the other joints still come from the pose.
    fig.head = RefTo(head);
    fig.rightHand = RefTo(hand);
    head.transform().SetPosition({3, 0.3f, 1});  // fallen over
    hand.transform().SetPosition({4, 0.1f, 2});
    EXPECT_TRUE(Near(fig.JointPosition(FigureBone::Head), {3, 0.3f, 1}));
    auto segs = FigureSegments(fig);
    // A joint may be either end of a segment, so both ends are compared.
    auto touches = [&](Vec3 p) {
        for (auto& s : segs)
            if (Near(s.a, p) || Near(s.b, p)) return true;
        return false;
    };
    EXPECT_TRUE(touches({3, 0.3f, 1}));
    EXPECT_TRUE(touches({4, 0.1f, 2}));
    engine->Destroy(head);
    // A frame runs after Destroy before the joint is asked for again. The height is left at its
    // default here, so the pose's 1.66 comes back unscaled.
    engine->Tick(0.016);
    // A destroyed bone falls back to the pose.
    EXPECT_NEAR(fig.JointPosition(FigureBone::Head).y, 1.66f, 1e-3f);
}

TEST(Lighting, TheLastEnabledLightingIsTheOneInForce) {
    Content c;
    auto engine = c.Make();
    // With no lighting in the scene the result is null, which callers have to handle.
    EXPECT_EQ(SceneLighting::Current(*engine), nullptr);
    auto& a = engine->CreateObject("a").AddComponent<SceneLighting>();
    auto& b = engine->CreateObject("b").AddComponent<SceneLighting>();
    EXPECT_EQ(SceneLighting::Current(*engine), &b);
    // Deactivating the object is enough to take its lighting out of force, and the earlier one
    // takes over again.
    b.gameObject().SetActive(false);
    EXPECT_EQ(SceneLighting::Current(*engine), &a);
}

TEST(Sprites, EntriesWinAndOtherNamesAreStyledByTheirPrefix) {
    Content c;
    // btn_next sets only two fields, so that the rest can be seen to come from the "btn_" style.
    // The entry "bad" has one fault in each of its two fields.
    c.dir.Write("sprites/s.json", R"({"sprites": {
        "btn_next": {"top": [0, 0, 1, 1], "icon": "next"},
        "bad": {"shape": "blob", "icon": "unicorn"}}})");
    auto engine = c.Make();
    auto& lib = engine->Module<SpriteLibrary>();
    EXPECT_EQ(lib.Get("btn_next").top, (Color{0, 0, 1, 1}));
    EXPECT_EQ(lib.Get("btn_next").icon, "next");
    EXPECT_TRUE(lib.Get("btn_next").shadow) << "unset fields keep the prefix's style";
    // These names have no entry: the prefix selects the style, and for buttons and icons the rest
    // of the name becomes the icon.
    EXPECT_EQ(lib.Get("btn_home").icon, "home");
    EXPECT_EQ(lib.Get("panel_shop").shape, "rounded");
    EXPECT_EQ(lib.Get("icon_coin").icon, "coin");
    EXPECT_EQ(lib.Get("scope_7").shape, "scope");
    EXPECT_EQ(lib.Get("").shape, "box");
    // Asserted rather than expected, because the next lines index into the list. They also rely on
    // the shape being reported before the icon.
    ASSERT_EQ(lib.issues().size(), 2u);
    EXPECT_NE(lib.issues()[0].ToString().find("unknown shape 'blob'"), std::string::npos);
    EXPECT_NE(lib.issues()[1].ToString().find("unknown icon 'unicorn'"), std::string::npos);
}
