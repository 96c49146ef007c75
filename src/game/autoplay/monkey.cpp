// monkey.cpp: random moves, invariants after every frame.
#include "game/autoplay/monkey.h"

#include <cmath>
#include <deque>
#include <exception>

#include <fmt/format.h>

#include "game/autoplay/bot.h"
#include "game/autoplay/bot_input.h"
#include "game/autoplay/driver_engine.h"
#include "game/autoplay/invariants.h"
#include "game/autoplay/observation.h"
#include "game/game_components.h"
#include "game/game_start.h"
#include "platform/device/device.h"
#include "platform/device/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/services/services.h"

namespace game::autoplay {

using platform::Vec2;

namespace {

/// The monkey's own random numbers (splitmix64): the same on every machine.
class Dice {
public:
    // The seed is mixed first: neighbouring seeds must not give shifted copies of one stream.
    explicit Dice(uint64_t seed) : state_(Mix(seed ^ 0x632BE59BD9B4E019ull)) {}
    uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }
    /// From `lo` to `hi` inclusive.
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }
    float Float(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24);
    }

private:
    static uint64_t Mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

/// One planned frame: the fingers down (and the back key), a frame in the background, or a
/// frame in which the bot decides.
struct Step {
    platform::InputFrame frame;
    bool background = false;
    bool bot = false;
};

class Planner {
public:
    Planner(uint64_t seed) : dice_(seed) {}

    /// Plans the next move from what the screen shows; returns its description.
    std::string Plan(const Observation& seen, std::deque<Step>& steps) {
        const Vec2 screen = seen.screenSize;
        auto anywhere = [&] {
            return Vec2{dice_.Float(2, screen.x - 2), dice_.Float(2, screen.y - 2)};
        };
        auto inside = [&](const platform::Rect& r) {
            return Vec2{dice_.Float(r.x + 2, r.xMax() - 2), dice_.Float(r.y + 2, r.yMax() - 2)};
        };
        auto idle = [&](int frames) {
            for (int i = 0; i < frames; ++i)
                steps.push_back({});
        };
        auto press = [&](std::vector<platform::TouchPoint> touches) {
            Step s;
            s.frame.touches = std::move(touches);
            steps.push_back(std::move(s));
        };
        const int roll = dice_.Int(0, 99);
        const SeenMission* m = seen.mission ? &*seen.mission : nullptr;
        if (roll < 8) {
            // A careless player also plays a while: the bot takes over (it gets through the
            // missions to the end screens, the menus and the next mission).
            const int frames = dice_.Int(600, 3000);
            for (int i = 0; i < frames; ++i) {
                Step s;
                s.bot = true;
                steps.push_back(std::move(s));
            }
            return fmt::format("lets the bot play {} frames", frames);
        }
        if (roll < 34) {
            const int frames = dice_.Int(5, 120);
            idle(frames);
            return fmt::format("waits {} frames", frames);
        }
        if (roll < 60 && !seen.buttons.empty()) {
            const SeenButton& b =
                seen.buttons[dice_.Int(0, static_cast<int>(seen.buttons.size()) - 1)];
            const Vec2 at = inside(b.rect);
            press({{0, at}});
            idle(dice_.Int(2, 30));
            return fmt::format("taps {} at ({:.0f}, {:.0f})", b.path, at.x, at.y);
        }
        if (roll < 70) {
            const Vec2 at = anywhere();
            press({{0, at}});
            idle(dice_.Int(2, 20));
            return fmt::format("taps ({:.0f}, {:.0f})", at.x, at.y);
        }
        if (roll < 80) {
            Vec2 at = anywhere();
            const Vec2 velocity{dice_.Float(-25, 25), dice_.Float(-25, 25)};
            const int frames = dice_.Int(3, 40);
            for (int i = 0; i < frames; ++i) {
                press({{0, at}});
                at = {std::clamp(at.x + velocity.x, 1.f, screen.x - 1),
                      std::clamp(at.y + velocity.y, 1.f, screen.y - 1)};
            }
            idle(dice_.Int(1, 10));
            return fmt::format("drags {} frames", frames);
        }
        if (roll < 92 && m && m->fireButton.width > 0) {
            // A press on the fire button, the finger wandering, perhaps a second finger in an
            // edge zone; the lift fires (or cancels, if it wandered onto the cancel button).
            Vec2 at = inside(m->fireButton);
            const int frames = dice_.Int(3, 180);
            const bool zone = dice_.Int(0, 3) == 0 && m->leftZone.width > 0;
            const platform::Rect& side = dice_.Int(0, 1) ? m->leftZone : m->rightZone;
            const Vec2 zoneAt = zone ? inside(side) : Vec2{};
            for (int i = 0; i < frames; ++i) {
                std::vector<platform::TouchPoint> touches{{0, at}};
                if (zone && i > 10 && i < 40) touches.push_back({1, zoneAt});
                press(std::move(touches));
                at = {std::clamp(at.x + dice_.Float(-8, 8), 1.f, screen.x - 1),
                      std::clamp(at.y + dice_.Float(-8, 8), 1.f, screen.y - 1)};
            }
            idle(dice_.Int(1, 30));
            return fmt::format("holds the fire button {} frames{}", frames,
                               zone ? " with a finger in an edge zone" : "");
        }
        if (roll < 96) {
            Step s;
            s.frame.heldButtons.push_back("Escape");
            steps.push_back(std::move(s));
            idle(dice_.Int(2, 20));
            return "presses back";
        }
        const int frames = dice_.Int(20, 300);
        for (int i = 0; i < frames; ++i) {
            Step s;
            s.background = true;
            steps.push_back(std::move(s));
        }
        return fmt::format("sends the app to the background for {} frames", frames);
    }

private:
    Dice dice_;
};

}  // namespace

MonkeyOutcome RunMonkey(const MonkeyPlan& plan) {
    MonkeyOutcome out;
    // As `sniper sim` sets an engine up, so `sim --seed N --input` replays the run.
    platform::Engine engine(DriverEngineConfig(plan.dataDir, plan.contentDir, plan.seed));
    RegisterGameComponents(engine.registry());
    if (!plan.device.empty()) engine.Module<platform::Device>().LoadProfile(plan.device);
    if (!plan.scenario.empty()) platform::ApplyScenario(engine, plan.scenario);
    auto input = std::make_unique<DriverInput>();
    DriverInput& driver = *input;
    engine.Module<platform::Input>().SetSource(std::move(input));
    driver.StartRecording(0, 0);
    Invariants invariants(engine);
    invariants.AllowInjectedErrors(!plan.scenario.empty());
    engine.scenes().AddSceneLoadedListener(
        [&](const platform::Scene& scene, platform::LoadSceneMode) {
            ++out.sceneLoads;
            if (scene.buildIndex == 37) ++out.missionsStarted;
        });
    auto fail = [&](std::string fault) {
        out.ok = false;
        out.fault = std::move(fault);
        out.frame = engine.time().frameCount();
    };
    if (auto issues = StartGame(engine); !issues.empty()) {
        fail(issues.front().ToString());
        return out;
    }

    Planner planner(plan.seed);
    std::unique_ptr<Bot> bot;
    std::deque<Step> steps;
    std::deque<MonkeyMove> moves;
    const double frame = 1.0 / plan.fps;
    const double end = plan.minutes * 60;
    double timeline = 0;
    bool background = false;
    platform::Device& device = engine.Module<platform::Device>();
    while (timeline + 1e-9 < end && !engine.quitRequested() &&
           (plan.maxFrames <= 0 || out.frames < plan.maxFrames)) {
        if (steps.empty()) {
            bot.reset();
            const Observation seen = Observe(engine, {.world = false, .buttons = true});
            // Seconds as `sim --pause-at` compares them: rounded down, never past this frame.
            const double at = std::floor(timeline * 1e6) / 1e6;
            moves.push_back({engine.time().frameCount(), at, planner.Plan(seen, steps)});
            if (moves.size() > 50) moves.pop_front();
            ++out.moves;
            if (steps.front().background) {
                size_t spell = 0;
                while (spell < steps.size() && steps[spell].background)
                    ++spell;
                const double back = std::floor((timeline + spell * frame) * 1e6) / 1e6;
                // A spell planned while the app is still away lengthens the one it follows: the
                // device never came back in between, so the replay must not bring it back.
                if (background && !out.background.empty())
                    out.background.back().second = back;
                else
                    out.background.push_back({at, back});
            }
        }
        Step step = std::move(steps.front());
        steps.pop_front();
        if (step.background != background) {
            background = step.background;
            device.SetPaused(background);
        }
        if (background) {
            engine.Module<platform::WallClock>().Advance(platform::TimeSpan::FromSeconds(frame));
            timeline += frame;
            continue;
        }
        if (step.bot) {
            if (!bot) bot = std::make_unique<Bot>();
            driver.SetNext(bot->Decide(Observe(engine, bot->Needs())));
        } else {
            driver.SetNext(std::move(step.frame));
        }
        try {
            engine.Tick(frame);
        } catch (const std::exception& e) {
            fail(fmt::format("an exception reached the frame: {}", e.what()));
            break;
        }
        ++out.frames;
        timeline += frame;
        if (auto broken = invariants.Check()) {
            fail(*broken);
            break;
        }
    }
    out.quit = engine.quitRequested();
    if (!moves.empty()) out.lastMove = moves.back().what;
    out.gameTime = engine.time().time();
    out.timeline = timeline;
    if (out.ok) out.frame = engine.time().frameCount();
    out.touches = driver.events();
    out.keys = driver.keys();
    out.lastMoves.assign(moves.begin(), moves.end());
    if (!engine.Shutdown() && out.ok) fail("the store's last commit failed");
    return out;
}

}  // namespace game::autoplay
