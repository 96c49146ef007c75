// The window, as a player sees it: `sniper play --screenshot` under Xvfb with the software
// driver, checked by facts about pixels. The pictures stay in the test output folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/rect.h"
#include "render/png.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The cases share this folder and may run at the same time, so pictures, scripts and data folders
// need names that no other case uses.
const fs::path kOut = fs::path(SNIPER_TEST_OUTPUT) / "window";

// What one run left behind: the status taken from the log, and the log's whole text, standard
// output and error together. The exit code stays -1 when the log holds no status.
struct RunResult {
    int exitCode = -1;
    bool crashed = false;
    std::string output;
};

// Runs the game with `env` set; `display` wraps it in xvfb-run.
RunResult SniperOnce(const std::string& args, const std::string& env, bool display) {
    // Must come before the command, since the shell opens the log inside this folder and does not
    // create it.
    fs::create_directories(kOut);
    // One log per run: the cases run in parallel processes.
    static int runs = 0;
    // The process id keeps parallel processes apart and the counter keeps the runs of one process
    // apart, as in run-4242-1.log and run-4242-2.log.
    fs::path log =
        kOut / ("run-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".log");
    // The game's own status is echoed into the log: xvfb-run's may stand for its own clean-up.
    std::string game = "env " + env + " ASAN_OPTIONS=detect_leaks=0 " + std::string(SNIPER_EXE) +
                       " " + args + "; echo sniper-exit=$?";
    std::string cmd = display ? "xvfb-run -a -s '-screen 0 1280x720x24' " : "";
    // The single quotes keep `$?` from the outer shell, so the inner one expands it after the game
    // ends. For the same reason the arguments must hold no single quote, and a dollar sign in them
    // needs a backslash. The redirection is outside the quotes, so messages from xvfb-run land in
    // the log as well.
    cmd += "sh -c '" + game + "' > " + log.string() + " 2>&1";
    // Blocks until the command ends, so the log is complete when it is read. The return value is
    // ignored because the status comes from the log.
    std::system(cmd.c_str());
    RunResult r;
    std::ifstream f(log);
    r.output.assign(std::istreambuf_iterator<char>(f), {});
    // Searches from the end, as the echo comes after whatever the game printed.
    size_t at = r.output.rfind("sniper-exit=");
    // 12 is the length of "sniper-exit=". From "sniper-exit=139" this reads 139, which the next
    // step takes as a crash by signal 11.
    if (at != std::string::npos) r.exitCode = std::atoi(r.output.c_str() + at + 12);
    // A signal shows as 128 + n; no status at all means the run never finished.
    r.crashed = at == std::string::npos || r.exitCode >= 128;
    return r;
}

// Runs the game with `env` set; `display` wraps it in xvfb-run. A run xvfb-run could not start
// (no free display) is run again, as it says nothing about the game.
RunResult Sniper(const std::string& args, const std::string& env = "", bool display = true) {
    RunResult r;
    // Only a missing status line leads to another try; a game that ended with an error keeps its
    // result. If the third try has no status either, that result is returned with exit code -1 and
    // `crashed` set.
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = SniperOnce(args, env, display);
        if (r.output.find("sniper-exit=") != std::string::npos) break;
    }
    return r;
}

// Channels are held as int, so the colour tests can subtract and scale them without wrapping at 0
// or 255.
struct Pixel {
    int r, g, b;
    // Weighted brightness from 0 to 255 in whole numbers: white gives 255, pure green 153, pure
    // red 76 and pure blue 25. A strong colour can therefore still count as dark.
    int lum() const { return (r * 3 + g * 6 + b) / 10; }
};

// One picture with the JSON the game wrote beside it. Rectangles from the JSON are used with `at`
// and `Count` directly, so both count y upwards from the bottom.
struct Shot {
    render::Image image;
    nlohmann::json side;
    // (x, y) with y up from the bottom, as the engine's screen points are.
    Pixel at(int x, int y) const {
        // The image stores its top row first: in a 720 pixel high picture y = 0 reads row 719 and
        // y = 719 reads row 0.
        y = image.height - 1 - y;
        // Three bytes to a pixel, with no range check: the caller must keep x and y inside the
        // picture. `Count` does so by clamping.
        const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Counts the pixels that satisfy `pred` in the rectangle from (x0, y0) up to but not including
    // (x1, y1). An empty rectangle, or one wholly off the picture, gives 0.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F&& pred) const {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, image.width), y1 = std::min(y1, image.height);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(at(x, y))) ++n;
        return n;
    }
};

// An unreadable picture is recorded as a failure but does not stop the test, and a missing side
// file leaves `side` null. The tests check the exit code first, so a run that failed is reported
// with its log instead.
Shot Load(const fs::path& png) {
    Shot s;
    std::string error;
    EXPECT_TRUE(render::ReadPng(png, s.image, &error)) << error;
    // The suffix is added to the full name, so scope.png goes with scope.png.json.
    std::ifstream f(png.string() + ".json");
    if (f) s.side = nlohmann::json::parse(f);
    return s;
}

// A content folder with one scene (build index 0) made of `objects`.
struct Stage {
    testing_support::TempDir dir{"window"};
    // `objects` is JSON text pasted between the brackets of the object list: objects separated by
    // commas, without a trailing comma. An empty string gives a valid scene with nothing in it.
    explicit Stage(const std::string& objects) {
        dir.Write("scenes/index.json",
                  R"({"scenes": [{"index": 0, "name": "Stage", "file": "stage.json"}]})");
        dir.Write("scenes/stage.json", R"({"name": "Stage", "objects": [)" + objects + "]}");
        // The scenes refer to these materials by name. Red has hardly any green or blue and Ground
        // has equal channels, which lets the colour tests below tell a figure from the floor.
        dir.Write("materials/stage.json", R"({"materials": {
            "Ground": {"color": [0.5, 0.5, 0.5, 1], "roughness": 1},
            "Red": {"color": [0.9, 0.05, 0.05, 1], "roughness": 1}}})");
    }
    // Arguments to play this stage and save one picture in the output folder at time `at`. The
    // player's data goes into a subfolder of the stage's own directory, so stages do not share
    // saved progress.
    std::string Args(const std::string& shot, double at) const {
        return "--data-dir " + (dir.path() / "data").string() + " --content " +
               dir.path().string() + " play --screenshot " + (kOut / shot).string() + " --at " +
               std::to_string(at);
    }
};

}  // namespace

TEST(Window, ScopeViewIsDarkAroundTheLensWithACrosshairAndTheFigureInTheMiddle) {
    Stage stage(R"(
        {"id": "cam", "name": "Scope", "position": [0, 1.5, 0], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 20}}, {"type": "ScopeOverlay"}]},
        {"id": "ground", "name": "Ground", "scale": [200, 1, 200], "position": [0, -0.5, 50],
         "components": [{"type": "MeshRenderer", "fields": {"material": "Ground"}}]},
        {"id": "enemy", "name": "Enemy", "position": [0.4, 0, 30], "rotation": [0, 180, 0],
         "components": [{"type": "FigureRenderer", "fields": {"material": "Red", "skinMaterial": "Red", "gearMaterial": "Red"}}]})");
    RunResult run = Sniper(stage.Args("scope.png", 0.5));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Shot s = Load(kOut / "scope.png");
    const int w = s.image.width, h = s.image.height, cx = w / 2, cy = h / 2;
    ASSERT_EQ(w, 1280);
    // Four points, each five pixels in from the edges: in a 1280 pixel wide picture x is 5 or
    // 1274.
    for (auto [x, y] : {std::pair{5, 5}, {w - 6, 5}, {5, h - 6}, {w - 6, h - 6}})
        EXPECT_LT(s.at(x, y).lum(), 20) << "corner " << x << "," << y;
    // The crosshair: thin dark lines through the centre, inside the bright lens.
    const int R = static_cast<int>(h * 0.46f);
    // For a height of 720 the lens radius R is 331 pixels, so the lens spans x from 309 to 971
    // around the centre at 640.
    auto dark = [](Pixel p) { return p.lum() < 40; };
    // Looks at one column, x = 640 + 110 = 750, over the seven rows 357 to 363. A thin line may
    // sit up to three pixels off the centre and still be found.
    EXPECT_GT(s.Count(cx + R / 3, cy - 3, cx + R / 3 + 1, cy + 4, dark), 0) << "horizontal line";
    EXPECT_GT(s.Count(cx - 3, cy + R / 3, cx + 4, cy + R / 3 + 1, dark), 0) << "vertical line";
    // This point is 110 pixels from both lines, about 156 from the centre, so it is well inside
    // the lens. Without it, a picture that is black all over would pass the dark checks above.
    EXPECT_GT(s.at(cx + R / 3, cy + R / 3).lum(), 60) << "the lens between the lines is clear";
    // The red figure stands near the centre.
    auto red = [](Pixel p) { return p.r > 90 && p.r > p.g * 2 && p.r > p.b * 2; };
    // The box runs from 520 to 760 across and from 180 to 480 up, reaching further below the
    // crosshair than above it.
    EXPECT_GT(s.Count(cx - h / 6, cy - h / 4, cx + h / 6, cy + h / 6, red), 200);
    // The strip ends at x = 256, left of the lens, so red here would mean the figure shows through
    // the surround.
    EXPECT_EQ(s.Count(0, 0, w / 5, h, red), 0) << "nothing red far from the centre";
}

TEST(Window, MarkersLieUnderTheUiAndThroughAScopeOnlyInItsLens) {
    // Green markers over three points: one in open view, one under an opaque panel; through a
    // scope, one near the centre (in the lens) and one at the side (on the dark surround).
    const std::string marker = R"("components": [{"type": "OffScreenIndicatorTarget",
        "fields": {"color": [0, 1, 0, 1], "showOffScreen": false}}]})";
    // `marker` ends with the brackets that close the component list and the object, so each
    // point's text stops after its position and comma. The list itself has no trailing comma; each
    // scene adds its own.
    const std::string points = R"(
        {"id": "facility", "name": "Indicators", "components": [
            {"type": "OffScreenIndicator", "fields": {"playerCamera": {"ref": "cam"}}}]},
        {"id": "open", "name": "Open", "position": [-6, 1.5, 20], )" +
                               marker + R"(,
        {"id": "covered", "name": "Covered", "position": [6, 1.5, 20], )" +
                               marker;
    // Asks for green at twice the other channels, so that the grey, navy and sky parts of the
    // picture do not count as a marker.
    auto green = [](Pixel p) { return p.g > 150 && p.g > p.r * 2 && p.g > p.b * 2; };
    {
        Stage stage(R"(
            {"id": "cam", "name": "Eye", "position": [0, 1.5, 0], "components": [
                {"type": "Camera", "fields": {"fieldOfView": 40}}]},)" +
                    points + R"(,
            {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
            {"id": "wall", "name": "Wall", "parent": "canvas", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [320, 0], "sizeDelta": [560, 600]}},
                {"type": "Image", "fields": {"sprite": "panel", "color": [0.1, 0.1, 0.3, 1]}}]})");
        RunResult run = Sniper(stage.Args("markers.png", 0.5));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Shot s = Load(kOut / "markers.png");
        const int w = s.image.width, h = s.image.height;
        // The left half, between a quarter and three quarters of the height, holds the point at x
        // = -6. This also proves that markers are drawn at all, without which the next check would
        // mean nothing.
        EXPECT_GT(s.Count(0, h / 4, w / 2, h * 3 / 4, green), 20) << "the marker in open view";
        // The panel is centred at (960, 360) and is 560 by 600, so it covers x from 680 to 1240
        // and y from 60 to 660. The search stays 20 pixels inside that.
        EXPECT_EQ(s.Count(w / 2 + 60, 80, w - 60, h - 80, green), 0) << "under the panel";
    }
    {
        // The same two points again, now seen through a scope and without a canvas, plus one point
        // near the view's centre and one far to the left.
        Stage stage(R"(
            {"id": "cam", "name": "Scope", "position": [0, 1.5, 0], "components": [
                {"type": "Camera", "fields": {"fieldOfView": 40}}, {"type": "ScopeOverlay"}]},)" +
                    points + R"(,
            {"id": "middle", "name": "Middle", "position": [1, 2.5, 20], )" +
                    marker + R"(,
            {"id": "side", "name": "Side", "position": [-11, 1.5, 20], )" +
                    marker);
        RunResult run = Sniper(stage.Args("markers-scope.png", 0.5));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Shot s = Load(kOut / "markers-scope.png");
        const int w = s.image.width, h = s.image.height, R = static_cast<int>(h * 0.46f);
        // A square reaching half the lens radius each way from the centre, 475 to 805 across,
        // which fits wholly inside the lens.
        EXPECT_GT(s.Count(w / 2 - R / 2, h / 2 - R / 2, w / 2 + R / 2, h / 2 + R / 2, green), 20)
            << "the marker in the lens";
        // The eight pixels leave room for the soft or rounded rim: with R = 331 the strip ends at
        // x = 301, while the lens begins at 309.
        EXPECT_EQ(s.Count(0, 0, w / 2 - R - 8, h, green), 0) << "left of the lens";
        EXPECT_EQ(s.Count(w / 2 + R + 8, 0, w, h, green), 0) << "right of the lens";
        // These bands close the ring between the two side strips: below y = 21 and from y = 699
        // up. The corners between the round lens and its bounding square are not looked at.
        EXPECT_EQ(s.Count(w / 2 - R - 8, 0, w / 2 + R + 8, h / 2 - R - 8, green) +
                      s.Count(w / 2 - R - 8, h / 2 + R + 8, w / 2 + R + 8, h, green),
                  0)
            << "above and below the lens";
    }
}

TEST(Window, The3DShowsThroughATranslucentPanelAndNotThroughAnOpaqueOne) {
    // Two figures, one behind a translucent panel and one behind an opaque one (whose inside
    // the 3D picture is not drawn under). Drawn at full size (screenshot) and at the adaptive
    // resolution (scaled up around the opaque panel).
    Stage stage(R"(
        {"id": "cam", "name": "Eye", "position": [0, 1.5, 0], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 40}}]},
        {"id": "ground", "name": "Ground", "scale": [200, 1, 200], "position": [0, -0.5, 50],
         "components": [{"type": "MeshRenderer", "fields": {"material": "Ground"}}]},
        {"id": "left", "name": "Left", "position": [-4, 0, 20], "rotation": [0, 180, 0],
         "components": [{"type": "FigureRenderer", "fields": {"material": "Red", "skinMaterial": "Red", "gearMaterial": "Red"}}]},
        {"id": "right", "name": "Right", "position": [4, 0, 20], "rotation": [0, 180, 0],
         "components": [{"type": "FigureRenderer", "fields": {"material": "Red", "skinMaterial": "Red", "gearMaterial": "Red"}}]},
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
        {"id": "glass", "name": "Glass", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [-320, 0], "sizeDelta": [560, 600]}},
            {"type": "Image", "fields": {"sprite": "panel", "color": [0.1, 0.1, 0.3, 0.6]}}]},
        {"id": "wall", "name": "Wall", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [320, 0], "sizeDelta": [560, 600]}},
            {"type": "Image", "fields": {"sprite": "panel", "color": [0.1, 0.1, 0.3, 1]}}]})");
    // Written out here instead of using Args, as the second run asks for a number of frames and
    // the last of them, not for a picture at a time.
    const std::string data = " --data-dir " + (stage.dir.path() / "data").string() + " --content " +
                             stage.dir.path().string() + " play ";
    const std::string runs[] = {
        data + "--screenshot " + (kOut / "panels.png").string() + " --at 0.3",
        data + "--frames 10 --last-frame " + (kOut / "panels-scaled.png").string()};
    const fs::path shots[] = {kOut / "panels.png", kOut / "panels-scaled.png"};
    // Both pictures must pass the same checks; the trace names the one that failed.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(shots[i].string());
        RunResult run = Sniper(runs[i]);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Shot s = Load(shots[i]);
        const int w = s.image.width, h = s.image.height;
        // Red through the tinted glass; nothing of the figure behind the wall.
        auto reddish = [](Pixel p) { return p.r > 80 && p.r > p.g * 1.8 && p.r > p.b * 1.2; };
        // The glass lies over x from 40 to 600 and this box stays 20 pixels inside it. Its tint
        // adds blue to the figure, so `reddish` asks only for 1.2 times the blue, where the scope
        // test asks for twice.
        EXPECT_GT(s.Count(60, 80, w / 2 - 60, h - 80, reddish), 100) << "behind the glass";
        EXPECT_EQ(s.Count(w / 2 + 60, 80, w - 60, h - 80, reddish), 0) << "behind the wall";
        // The middle of the opaque panel, x = 960, serves as the reference colour, so the check
        // does not depend on how the panel's sprite shades its colour.
        const Pixel wall = s.at(w * 3 / 4, h / 2);
        // Counts the pixels whose three channel differences add up to more than 3, and expects
        // none. Even a faint trace of the figure or of a scaling seam would show up. The box keeps
        // 40 pixels from the panel's edges.
        EXPECT_EQ(s.Count(w / 2 + 80, 100, w - 80, h - 100,
                          [&](Pixel p) {
                              return std::abs(p.r - wall.r) + std::abs(p.g - wall.g) +
                                         std::abs(p.b - wall.b) >
                                     3;
                          }),
                  0)
            << "the wall is one colour";
        // Between and around the panels the world is drawn whole: sky above, ground below.
        EXPECT_GT(s.at(w / 2, h - 10).b, 150) << "sky";
        // x = 640 is in the 80 pixel gap between the panels, and y = 20 is below them, as they
        // start at y = 60.
        const Pixel ground = s.at(w / 2, 20);
        // Similar red and blue mean a grey surface, which rules out sky at the bottom of the
        // picture.
        EXPECT_LT(std::abs(ground.r - ground.b), 30) << "ground";
        EXPECT_GT(ground.lum(), 80) << "ground";
    }
}

TEST(Window, CanvasButtonsAndTextsAreDrawnWhereTheirRectanglesAre) {
    Stage stage(R"(
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
        {"id": "play", "name": "Play", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [300, -200], "sizeDelta": [260, 100]}},
            {"type": "Image", "fields": {"sprite": "btn_next"}}]},
        {"id": "title", "name": "Title", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [800, 120]}},
            {"type": "Text", "fields": {"text": "<color=#FFD000>VICTORY</color>", "fontSize": 90, "alignment": 4}}]})");
    RunResult run = Sniper(stage.Args("canvas.png", 0.2));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Shot s = Load(kOut / "canvas.png");
    ASSERT_TRUE(s.side.contains("ui"));
    // Left empty unless the side file lists the object, so the size checks below catch an element
    // that was not drawn before its numbers are read.
    std::vector<float> play, title;
    for (auto& item : s.side["ui"]) {
        if (item["object"] == "Canvas/Play") play = item["rect"].get<std::vector<float>>();
        if (item["object"] == "Canvas/Title") title = item["rect"].get<std::vector<float>>();
    }
    ASSERT_EQ(play.size(), 4u);
    ASSERT_EQ(title.size(), 4u);
    auto green = [](Pixel p) { return p.g > 110 && p.g > p.r + 40 && p.g > p.b + 40; };
    // A rectangle is x, y, width and height. The button is 260 by 100 around (940, 160), so its
    // lower left corner should be (810, 110) and its area 26000.
    int x0 = static_cast<int>(play[0]), y0 = static_cast<int>(play[1]);
    int x1 = static_cast<int>(play[0] + play[2]), y1 = static_cast<int>(play[1] + play[3]);
    int area = (x1 - x0) * (y1 - y0);
    // The inset of ten pixels skips the rounded edge. It leaves 240 by 80, or 19200 pixels, of
    // which more than 13000 must be green.
    EXPECT_GT(s.Count(x0 + 10, y0 + 10, x1 - 10, y1 - 10, green), area / 2)
        << "the button fills its rect";
    // Starts 40 pixels to the left of the button and 40 below it. The lower bound falls under 0
    // here, and `Count` clamps it.
    EXPECT_EQ(s.Count(x0 - 200, y0 - 150, x0 - 40, y0 - 40, green), 0) << "and nothing beside it";
    auto gold = [](Pixel p) { return p.r > 180 && p.g > 130 && p.b < 90; };
    int tx0 = static_cast<int>(title[0]), ty0 = static_cast<int>(title[1]);
    int tx1 = static_cast<int>(title[0] + title[2]), ty1 = static_cast<int>(title[1] + title[3]);
    int letters = s.Count(tx0, ty0, tx1, ty1, gold);
    EXPECT_GT(letters, 1500) << "the text is drawn in its rect";
    // The text's rectangle is 800 by 120, so fewer than 48000 pixels may be gold, while the check
    // above wants more than 1500.
    EXPECT_LT(letters, (tx1 - tx0) * (ty1 - ty0) / 2) << "as letters, not a filled box";
    // Covers the full width from the bottom to 20 pixels below the title's rectangle, and so
    // includes the button.
    EXPECT_EQ(s.Count(0, 0, s.image.width, ty0 - 20, gold), 0) << "and only there";
}

// Mission 1 of the new set by its shipped touch script: the finger goes down on the fire button
// 6 s into the mission (the controller scene loads at 7.57 s) and drags; the shot is at 15.17 s.
// The script's touches are screen pixels of a 1280x720 window.
// A data folder of its own, empty at every run, so each case plays a first session (a later
// session would open with the splash ad).
std::string FreshDataDir(const std::string& name) {
    fs::path dir = kOut / name;
    // Wipes what an earlier run of the tests left and does nothing if the folder is absent. A call
    // is destructive, so a case with several runs on one save must call it once and keep the path.
    fs::remove_all(dir);
    return dir.string();
}

// The data folder takes its name from the picture, such as victory.png-data, so two mission cases
// running side by side do not wipe each other's progress.
std::string MissionArgs(const std::string& shot, double at) {
    return "--data-dir " + FreshDataDir(shot + "-data") +
           " play --size 1280x720 --level 1 --input " + std::string(SNIPER_CONTENT) +
           "/inputs/mission1_new.json --screenshot " + (kOut / shot).string() + " --at " +
           std::to_string(at);
}

// Finds the first drawn element with this object path, or null if it is not listed. The pointer
// leads into the shot's own JSON and is good only as long as that Shot lives. The side file must
// contain "ui", since a const lookup cannot add it.
const nlohmann::json* Item(const Shot& s, std::string_view path) {
    for (auto& item : s.side["ui"])
        if (item["object"] == path) return &item;
    return nullptr;
}

TEST(Window, InAMissionTheScopeIsUpWithTheEnemyNearTheCrosshairAfterTheDrag) {
    RunResult run = Sniper(MissionArgs("mission-scope.png", 14.9));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Shot s = Load(kOut / "mission-scope.png");
    // A side file without a scene gives -1, which the next check refuses.
    int scene = s.side.value("scene", -1);
    ASSERT_TRUE(scene >= 2 && scene != 37) << "the mission's environment is loaded, not " << scene;
    ASSERT_NE(Item(s, "Player/PlayerControls/PlayControls/ScopeOverlay"), nullptr)
        << "the scope is up";
    const int w = s.image.width, h = s.image.height, cx = w / 2, cy = h / 2;
    // These points are 150 pixels in from the sides but still outside the lens, which begins at x
    // = 309 in a 1280 pixel wide picture.
    for (auto [x, y] : {std::pair{150, 5}, {w - 150, 5}, {150, h - 6}, {w - 150, h - 6}})
        EXPECT_LT(s.at(x, y).lum(), 20) << "corner " << x << "," << y;
    const int R = static_cast<int>(h * 0.46f);
    auto dark = [](Pixel p) { return p.lum() < 40; };
    // Samples the left arm of the crosshair, one column at x = 640 - 165 = 475.
    EXPECT_GT(s.Count(cx - R / 2, cy - 3, cx - R / 2 + 1, cy + 4, dark), 0) << "crosshair";
    // The soldier's uniform (a red-brown) close to the crosshair.
    auto uniform = [](Pixel p) { return p.r > 70 && p.r > p.g * 1.4 && p.r > p.b * 1.4; };
    // A box of 80 by 70 pixels, placed mostly above the crosshair's centre, of which more than 40
    // must have the uniform's colour.
    EXPECT_GT(s.Count(cx - 40, cy - 10, cx + 40, cy + 60, uniform), 40);
}

TEST(Window, TheVictoryScreenCoversTheMissionWithItsTextsAndButtons) {
    RunResult run = Sniper(MissionArgs("victory.png", 28.5));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Shot s = Load(kOut / "victory.png");
    ASSERT_NE(Item(s, "MissionCanvas/WinPanalObj"), nullptr) << "the victory panel is up";
    // The panel's dark navy fills the screen inside its golden frame.
    Pixel inside = s.at(40, s.image.height / 2);
    // Dark, and by the next check more blue than red, so neither the golden frame nor a bright
    // scene can stand in for the panel.
    EXPECT_LT(inside.lum(), 70);
    EXPECT_GT(inside.b, inside.r);
    int texts = 0;
    for (auto& item : s.side["ui"]) {
        std::string path = item["object"];
        // `rfind` from position 0 asks whether the path starts with the panel's. Elements outside
        // the panel and those that carry no text are passed over.
        if (path.rfind("MissionCanvas/WinPanalObj", 0) != 0 || !item.contains("text")) continue;
        // An empty text draws no letters, so it would fail the check for light pixels and must not
        // be counted.
        if (item["text"].get<std::string>().empty()) continue;
        auto r = item["rect"].get<std::vector<float>>();
        int light =
            s.Count(static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[0] + r[2]),
                    static_cast<int>(r[1] + r[3]), [](Pixel p) { return p.lum() > 170; });
        EXPECT_GT(light, 20) << path << " '" << item["text"] << "' is drawn in its rect";
        ++texts;
    }
    EXPECT_GT(texts, 0);
    auto* next = Item(s, "MissionCanvas/WinPanalObj/NewWinPanelUI/NewWinPanelUI_Normal/NextButton");
    ASSERT_NE(next, nullptr);
    auto r = (*next)["rect"].get<std::vector<float>>();
    auto green = [](Pixel p) { return p.g > 110 && p.g > p.r + 40 && p.g > p.b + 40; };
    // The label shares the rectangle with the button's face, so a third of the area in green is
    // enough.
    EXPECT_GT(s.Count(static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[0] + r[2]),
                      static_cast<int>(r[1] + r[3]), green),
              r[2] * r[3] / 3)
        << "the green Next button";
    EXPECT_GE(texts, 3) << "the title and the labels of both buttons";
}

TEST(Window, ThreeKeysOpenTheChestPopupAndTappedChestsOpenOnTheirPrizes) {
    // Taken once: the settings runs and the play run below work on this same folder, and each
    // setting has to survive until the game starts.
    const std::string data = FreshDataDir("chest-data");
    // Each entry is a key and a whole number, split at the first space. The three keys match the
    // three chests tapped below.
    for (const char* kv : {"PrivacyPolicyAccept 1", "SS_MN 7", "$ChestAndKey_KeyNumber 3",
                           "$ChestAndKey_LevelNumber 6", "D_OutfitBtns_0 1", "D_GunBtns_0 1",
                           "D_BulletBtns_0 1", "_Gold 250"}) {
        // The value is cut out first, because the next step shortens `key` and drops it.
        std::string key(kv), value = key.substr(key.find(' ') + 1);
        key = key.substr(0, key.find(' '));
        // The run's shell would read "$ChestAndKey_..." as a variable.
        if (key[0] == '$') key = "\\" + key;
        // Setting a preference opens no window, so these runs skip xvfb-run.
        RunResult set =
            Sniper("--data-dir " + data + " prefs set " + key + " int " + value, "", false);
        ASSERT_EQ(set.exitCode, 0) << set.output;
    }
    // Three taps from the launch on chests 1, 5 and 9 of the popup (it opens with the menu).
    const fs::path taps = kOut / "chest_taps.json";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the game reads it. The folder exists by now because the settings runs made it. The
    // three positions step 174 pixels right and 162 down, along the diagonal of the chest grid,
    // and each tap lasts 0.1 s.
    std::ofstream(taps) << R"({"from": "launch", "touches": [
        {"time": 9.0, "id": 0, "phase": "began", "position": [286, 462]},
        {"time": 9.1, "id": 0, "phase": "ended", "position": [286, 462]},
        {"time": 9.8, "id": 0, "phase": "began", "position": [460, 300]},
        {"time": 9.9, "id": 0, "phase": "ended", "position": [460, 300]},
        {"time": 10.6, "id": 0, "phase": "began", "position": [634, 138]},
        {"time": 10.7, "id": 0, "phase": "ended", "position": [634, 138]}]})";
    RunResult run = Sniper("--data-dir " + data + " play --input " + taps.string() +
                           " --screenshot " + (kOut / "chest.png").string() + " --at 13.5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Shot s = Load(kOut / "chest.png");
    ASSERT_EQ(s.side.value("scene", -1), 1) << "the main menu is up";
    const std::string chests = "ChestAndKeyManager/ChestAndKeyCanvas/ChestAndKeyPopup/Panel/";
    // Samples one pixel of a chest at half its height, 15 percent in from the left, away from the
    // prize in the middle. A chest that is not drawn is recorded as a failure and returned as
    // black, so the remaining checks still run.
    auto face = [&](const std::string& path) {
        for (auto& item : s.side["ui"])
            if (item["object"] == chests + path) {
                auto r = item["rect"].get<std::vector<float>>();
                return s.at(static_cast<int>(r[0] + r[2] * 0.15f),
                            static_cast<int>(r[1] + r[3] * 0.5f));
            }
        ADD_FAILURE() << path << " is not drawn";
        return Pixel{0, 0, 0};
    };
    // A closed chest is light wood; an opened one is dark with its prize on it.
    EXPECT_GT(face("Chests/Chest (2)").lum(), face("Chests/Chest (1)").lum() + 40);
    // Chest 2 was not tapped and serves as the light reference. Comparing brightness within one
    // picture avoids a fixed value for the wood.
    EXPECT_GT(face("Chests/Chest (2)").lum(), face("Chests/Chest (5)").lum() + 40);
    bool extraKeys = false;
    for (auto& item : s.side["ui"])
        extraKeys |= item["object"] == chests + "ClaimExtraKeysButton";
    EXPECT_TRUE(extraKeys) << "the keys ran out: more keys are offered";
}

// Mission 1 won by its script under the scenario whose full-screen ads wait for the player: the
// game-over interstitial comes up 5.5 s after the victory, its close button 2 s later, and the
// script's finger taps where that button is drawn.
TEST(Window, ATestInterstitialCoversTheScreenAndIsGoneAfterItsCloseButtonIsPressed) {
    // One constant feeds both the script and the later check against the drawn button, so the two
    // cannot drift apart.
    const platform::Vec2 tap{1223, 663};  // the close button of a 1280x720 window
    nlohmann::json script;
    std::ifstream(std::string(SNIPER_CONTENT) + "/inputs/mission1_new.json") >> script;
    // The shipped script stays as it is; the tap is added to a copy. With the mission's load at
    // 7.57 s, 27.5 in the script falls at about 35.1 s, between the second and the third picture.
    script["touches"].push_back(
        {{"time", 27.5}, {"id", 0}, {"phase", "began"}, {"position", {tap.x, tap.y}}});
    script["touches"].push_back(
        {{"time", 27.6}, {"id", 0}, {"phase", "ended"}, {"position", {tap.x, tap.y}}});
    // The script is written before the first run, which would otherwise be the one to create the
    // folder.
    fs::create_directories(kOut);
    const fs::path input = kOut / "interstitial-input.json";
    std::ofstream(input) << script.dump(1) << "\n";
    std::string shots;
    // One run takes all three pictures, each from its own pair of `--screenshot` and `--at`, so
    // they show the same ad before, during and after the offer to close.
    for (auto [name, at] : {std::pair{"interstitial-up.png", 33.0},
                            {"interstitial-close.png", 35.0},
                            {"interstitial-gone.png", 37.0}})
        shots += " --screenshot " + (kOut / name).string() + " --at " + std::to_string(at);
    RunResult run = Sniper("--data-dir " + FreshDataDir("interstitial-data") +
                           " play --size 1280x720 --level 1 --scenario user_closes --input " +
                           input.string() + shots);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Gives an empty list when the button is not drawn. `greenIn` reads four numbers, so callers
    // must check the size first.
    auto next = [](const Shot& s) -> std::vector<float> {
        auto* item =
            Item(s, "MissionCanvas/WinPanalObj/NewWinPanelUI/NewWinPanelUI_Normal/NextButton");
        return item ? (*item)["rect"].get<std::vector<float>>() : std::vector<float>{};
    };
    auto green = [](Pixel p) { return p.g > 110 && p.g > p.r + 40 && p.g > p.b + 40; };
    auto greenIn = [&](const Shot& s, const std::vector<float>& r) {
        return s.Count(static_cast<int>(r[0]), static_cast<int>(r[1]),
                       static_cast<int>(r[0] + r[2]), static_cast<int>(r[1] + r[3]), green);
    };
    for (const char* name : {"interstitial-up.png", "interstitial-close.png"}) {
        Shot s = Load(kOut / name);
        ASSERT_TRUE(s.side["ad"].is_object()) << name << ": a full-screen ad is up";
        EXPECT_EQ(s.side["ad"]["kind"], "Interstitial") << name;
        EXPECT_EQ(s.side["ad"]["placement"], "ShowAdsonGameover") << name;
        // The victory screen is still there underneath, hidden by the ad.
        std::vector<float> r = next(s);
        ASSERT_EQ(r.size(), 4u) << name;
        // The side file still lists the button under the ad, so only the pixels can tell that it
        // is covered.
        EXPECT_EQ(greenIn(s, r), 0) << name << ": the Next button is covered";
        const int w = s.image.width, h = s.image.height;
        // The backdrop is sampled at the bottom corners and halfway up both sides, which leaves
        // out the top right, where the close button appears.
        for (auto [x, y] : {std::pair{5, 5}, {w - 6, 5}, {5, h / 2}, {w - 6, h / 2}})
            EXPECT_LT(s.at(x, y).lum(), 50) << name << ": the ad's backdrop at " << x << "," << y;
        auto blue = [](Pixel p) { return p.b > 120 && p.b > p.r + 60; };
        // The box is 800 by 360, or 288000 pixels, and a bit more than a third of it must be the
        // card's blue.
        EXPECT_GT(s.Count(w / 2 - 400, h / 2 - 180, w / 2 + 400, h / 2 + 180, blue), 100000)
            << name << ": the ad's card";
    }
    Shot up = Load(kOut / "interstitial-up.png");
    // Both signs are checked: the flag is false and no rectangle for the button is given.
    EXPECT_FALSE(up.side["ad"]["closeOffered"].get<bool>()) << "no close button at first";
    EXPECT_FALSE(up.side["ad"].contains("close"));

    Shot offered = Load(kOut / "interstitial-close.png");
    ASSERT_TRUE(offered.side["ad"].contains("close")) << "the close button is up";
    auto c = offered.side["ad"]["close"].get<std::vector<float>>();
    const platform::Rect close{c[0], c[1], c[2], c[3]};
    // Fatal, so if the button's place changes the test stops with this message, not with an ad
    // that mysteriously stayed open.
    ASSERT_TRUE(close.Contains(tap)) << "the script taps the close button where it is drawn";
    auto bright = [](Pixel p) { return p.lum() > 200; };
    EXPECT_GT(offered.Count(static_cast<int>(c[0]), static_cast<int>(c[1]),
                            static_cast<int>(c[0] + c[2]), static_cast<int>(c[1] + c[3]), bright),
              40)
        << "its white cross is drawn";

    Shot gone = Load(kOut / "interstitial-gone.png");
    EXPECT_TRUE(gone.side["ad"].is_null()) << "the ad closed";
    std::vector<float> r = next(gone);
    ASSERT_EQ(r.size(), 4u);
    // The same measure that gave 0 under the ad must now find a third of the button green.
    EXPECT_GT(greenIn(gone, r), r[2] * r[3] / 3) << "the victory screen is back";
}

// Mission 1: the finger taps the pause button while the rig walks to its firing position. The
// pause interstitial comes up over the paused screen (under the scenario whose ads wait for the
// player), the finger taps its close button once it is up (at a real time: the game's time
// stands still), and the pause screen is there again, the mission still stopped.
TEST(Window, ThePauseScreenStopsTheMissionAndShowsItsSettings) {
    const platform::Vec2 close{1223, 663};  // the ad's close button in a 1280x720 window
    // The first two touches press and lift on the pause button. Game time then stops, so a tap at
    // a later `time` would not come up. The closing tap keeps the 2.1 of the lift and gives its
    // own moment in `real`.
    nlohmann::json script = {
        {"touches",
         {{{"time", 2.0}, {"id", 0}, {"phase", "began"}, {"position", {50, 660}}},
          {{"time", 2.1}, {"id", 0}, {"phase", "ended"}, {"position", {50, 660}}},
          {{"time", 2.1},
           {"real", 5.0},
           {"id", 0},
           {"phase", "began"},
           {"position", {close.x, close.y}}},
          {{"time", 2.1},
           {"real", 5.1},
           {"id", 0},
           {"phase", "ended"},
           {"position", {close.x, close.y}}}}}};
    fs::create_directories(kOut);
    const fs::path input = kOut / "pause-input.json";
    std::ofstream(input) << script.dump(1) << "\n";
    std::string shots;
    // The first picture falls while the ad is up, the second after the tap has closed it, and the
    // third a second later, to show that the mission is still stopped.
    for (auto [name, at] :
         {std::pair{"pause-ad.png", 11.0}, {"pause.png", 14.0}, {"pause-later.png", 15.0}})
        shots += " --screenshot " + (kOut / name).string() + " --at " + std::to_string(at);
    RunResult run = Sniper("--data-dir " + FreshDataDir("pause-data") +
                           " play --size 1280x720 --level 1 --scenario user_closes --input " +
                           input.string() + shots);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Shot ad = Load(kOut / "pause-ad.png");
    Shot s = Load(kOut / "pause.png");
    Shot later = Load(kOut / "pause-later.png");
    ASSERT_TRUE(ad.side["ad"].is_object()) << "the pause interstitial is up";
    EXPECT_EQ(ad.side["ad"]["kind"], "Interstitial");
    EXPECT_EQ(ad.side["ad"]["placement"], "PauseBtn_Call_ShowAds");
    EXPECT_NE(Item(ad, "MissionCanvas/MainPanalSettings"), nullptr)
        << "the pause screen is under it";
    EXPECT_TRUE(s.side["ad"].is_null()) << "its close button closed it";
    EXPECT_EQ(ad.side["gameTime"], s.side["gameTime"]) << "no game time passes under the ad";
    EXPECT_EQ(s.side["gameTime"], later.side["gameTime"]) << "nor after it: still paused";
    // Pictures taken at 11 s and later still carry a game time under 10.5 s, which shows that the
    // clock stopped at the pause and not just between pictures.
    EXPECT_LT(s.side["gameTime"].get<double>(), 10.5);
    const std::string panel = "MissionCanvas/MainPanalSettings/Panel";
    // An element that is not drawn gives an empty list. `count` indexes four numbers, hence the
    // size check before each use of it.
    auto rectOf = [&](const std::string& path) {
        auto* item = Item(s, path);
        return item ? (*item)["rect"].get<std::vector<float>>() : std::vector<float>{};
    };
    auto count = [&](const std::vector<float>& r, auto pred) {
        return s.Count(static_cast<int>(r[0]), static_cast<int>(r[1]),
                       static_cast<int>(r[0] + r[2]), static_cast<int>(r[1] + r[3]), pred);
    };
    auto green = [](Pixel p) { return p.g > 110 && p.g > p.r + 40 && p.g > p.b + 40; };
    for (const char* button : {"MusicButton", "SoundButton", "VibrationButton", "ResumeButton"}) {
        std::vector<float> r = rectOf(panel + "/" + button);
        ASSERT_EQ(r.size(), 4u) << button << " is drawn";
        // The icon or label takes part of the face, so a third of the rectangle is asked for.
        EXPECT_GT(count(r, green), r[2] * r[3] / 3) << button << " (on, or the green Resume)";
    }
    for (const char* path : {"/Title", "/SensitivityLabel", "/Value", "/ResumeButton/Text"}) {
        std::vector<float> r = rectOf(panel + path);
        ASSERT_EQ(r.size(), 4u) << path;
        EXPECT_GT(count(r, [](Pixel p) { return p.lum() > 200; }), 20) << path << " has letters";
    }
    // The slider and the home button are only required to be listed; their colours are not
    // checked.
    ASSERT_EQ(rectOf(panel + "/SensitivitySlider").size(), 4u);
    ASSERT_EQ(rectOf(panel + "/HomeButton").size(), 4u);
    EXPECT_EQ(Item(s, "MissionCanvas/PauseButton"), nullptr) << "the pause button hides";
    // The mission is dimmed behind the screen.
    EXPECT_LT(s.at(80, 360).lum(), 120);
}

TEST(Window, TheMainMenuPlayButtonIsDrawnWhereItsRectIs) {
    RunResult run = Sniper("--data-dir " + FreshDataDir("menu-data") + " play --screenshot " +
                           (kOut / "menu.png").string() + " --at 9");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Shot s = Load(kOut / "menu.png");
    ASSERT_EQ(s.side.value("scene", -1), 1) << "the main menu is up";
    const nlohmann::json* play = nullptr;
    for (auto& item : s.side["ui"]) {
        std::string path = item["object"];
        // Matches the last ten characters, the length of "PlayButton". The size check comes first
        // because `size() - 10` would wrap for a shorter path. If several paths match, the last
        // one listed is used.
        if (path.size() >= 10 && path.substr(path.size() - 10) == "PlayButton") play = &item;
    }
    ASSERT_NE(play, nullptr) << "the main menu draws a Play button";
    auto r = (*play)["rect"].get<std::vector<float>>();
    // The button's face (away from its icon and label) against the screen beside it.
    Pixel face = s.at(static_cast<int>(r[0] + r[2] * 0.88f), static_cast<int>(r[1] + r[3] * 0.3f));
    // 40 pixels left of the button, at the same height as the sample of its face.
    Pixel beside = s.at(static_cast<int>(r[0] - 40), static_cast<int>(r[1] + r[3] * 0.3f));
    EXPECT_GT(
        std::abs(face.r - beside.r) + std::abs(face.g - beside.g) + std::abs(face.b - beside.b),
        120);
    // The tolerance of 60 is half the contrast of 120 required above, so a pixel like the one
    // beside the button cannot count as its face.
    auto buttonish = [&](Pixel p) {
        return std::abs(p.r - face.r) + std::abs(p.g - face.g) + std::abs(p.b - face.b) < 60;
    };
    int x0 = static_cast<int>(r[0]), y0 = static_cast<int>(r[1]);
    int x1 = static_cast<int>(r[0] + r[2]), y1 = static_cast<int>(r[1] + r[3]);
    EXPECT_GT(s.Count(x0, y0, x1, y1, buttonish), (x1 - x0) * (y1 - y0) / 4) << "fills its rect";
    // A strip 100 pixels wide, starting 20 to the right of the button, may be at most a tenth like
    // the face. For a button 80 high that is fewer than 800 of 8000 pixels.
    EXPECT_LT(s.Count(x1 + 20, y0, x1 + 120, y1, buttonish), (y1 - y0) * 100 / 10) << "not beyond";
}

TEST(Window, NoDisplayMissingFontAndNoContextAreClearErrors) {
    // `env` is pasted after the `env` command, so it can hold options that unset variables as well
    // as assignments. The first case also skips xvfb-run, which would supply a display.
    struct Case {
        const char* name;
        std::string env;
        bool display;
        const char* message;
    } cases[] = {
        {"no display", "-u DISPLAY -u WAYLAND_DISPLAY", false, "no display"},
        {"missing font", "SNIPER_FONT_DIR=/nonexistent", true,
         "font /nonexistent/DejaVuSans.ttf is missing"},
        {"no OpenGL 3.3", "MESA_GL_VERSION_OVERRIDE=3.0", true, "OpenGL 3.3"},
    };
    for (const Case& c : cases) {
        Stage stage("");
        RunResult run = Sniper(stage.Args("never.png", 0), c.env, c.display);
        // Exactly 1 means the game reported the error and ended by itself. A signal would give 128
        // or more, and a run that never finished gives -1.
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.output;
        EXPECT_FALSE(run.crashed) << c.name;
        // The log joins standard output and error, so the message is found on whichever of them it
        // was printed.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
    }
}
