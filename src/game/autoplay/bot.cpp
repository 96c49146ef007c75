// bot.cpp: the bot's decisions, one frame at a time.
#include "game/autoplay/bot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace game::autoplay {

using platform::Vec2;

namespace {

constexpr int kFireFinger = 0;
constexpr int kZoneFinger = 1;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

/// Last element of an object path.
std::string_view NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

Vec2 Clamped(Vec2 v, float length) {
    const float l = v.Length();
    return l > length && l > 0 ? v * (length / l) : v;
}

}  // namespace

Bot::Bot(BotDef def) : def_(def) {}

std::string Bot::Describe() const {
    static const char* kAim[] = {"idle", "gripping", "steering"};
    std::string seen;
    for (const SeenTarget& x : seenTargets_)
        seen += fmt::format(" {}{}{}{}", TargetKindName(x.kind), x.inSight ? "+sight" : "",
                            x.onScreen ? "+screen" : "",
                            x.wouldKill ? fmt::format("+kills{}", x.wouldKill) : "");
    std::string state;
    if (const auto& m = lastLook_)
        state = fmt::format("scope {}, zooming {}, ready {}, flight {}, {} targets, fov {:.1f}",
                            m->scopeUp, m->zooming, m->readyToAim, m->bulletFlight, m->targets,
                            m->fieldOfView);
    return fmt::format(
               "bot: aim {}, target {}{}, {} frames on it, gain ({:.2f}, {:.2f}), fingers {}",
               kAim[static_cast<int>(aim_)], target_, targetHead_ ? " (head)" : "", targetFrames_,
               gain_.x, gain_.y, fingers_.size()) +
           (seen.empty() ? "" : "; sees" + seen) + "; " + state;
}

ObserveDef Bot::Needs() const {
    const bool aiming = fingers_.count(kFireFinger) > 0 && !tapping_;
    // A waiting bot reads nothing; otherwise it looks for buttons about ten times a second, as
    // quick as a player reacts.
    const bool deciding = !tapping_ && wait_ == 0;
    return {.world = aiming && deciding, .buttons = !aiming && deciding && lastFrame_ % 6 == 0};
}

void Bot::Tap(Vec2 at, const std::string& path) {
    fingers_[tapFinger_] = at;
    tapping_ = true;
    ++stats_.taps;
    stats_.tapped.push_back(path);
}

platform::InputFrame Bot::Decide(const Observation& seen) {
    lastFrame_ = seen.frame;
    if (tapping_) {
        // A tap lasts one frame: lift the finger, then let the screen answer.
        fingers_.erase(tapFinger_);
        tapping_ = false;
        wait_ = 20;
    } else if (wait_ > 0) {
        --wait_;
    } else if (seen.mission) {
        MissionStep(seen, *seen.mission);
    } else {
        LiftFireFinger();
        MenuStep(seen);
    }
    platform::InputFrame frame;
    for (const auto& [id, at] : fingers_)
        frame.touches.push_back({id, at});
    return frame;
}

bool Bot::MenuStep(const Observation& seen) {
    if (seen.loading || seen.buttons.empty()) return false;
    // Into the next mission: the level list's Play, then the main screen's Play; an offer or a
    // popup in the way is declined or closed.
    static const char* kOrder[] = {"LevelSelectionScreen/PlayButton", "MainScreen/PlayButton"};
    for (const char* suffix : kOrder)
        if (const SeenButton* b = seen.FindButton(suffix)) {
            Tap(b->rect.center(), b->path);
            return true;
        }
    static const char* kDecline[] = {"NoThanksButton", "NoThanks", "SkipButton",
                                     "CloseButton",    "CloseBtn", "Close",
                                     "LaterButton",    "OkButton", "OK"};
    for (const char* name : kDecline)
        for (const SeenButton& b : seen.buttons)
            if (NameOf(b.path) == name) {
                Tap(b.rect.center(), b.path);
                return true;
            }
    return false;
}

void Bot::LiftFireFinger() {
    if (fingers_.count(kFireFinger) == 0 && aim_ == Aim::Idle) return;
    fingers_.erase(kFireFinger);
    fingers_.erase(kZoneFinger);
    zoneFinger_ = 0;
    aim_ = Aim::Idle;
    aimFrames_ = 0;
    target_ = 0;
    onTargetFrames_ = 0;
    targetFrames_ = 0;
    burst_ = burstSent_ = {0, 0};
    burstMeasuring_ = false;
}

void Bot::MissionStep(const Observation& seen, const SeenMission& m) {
    // The end screens.
    if (m.victoryShown || m.defeatShown) {
        LiftFireFinger();
        const int coins = m.coinsShown.value_or(-1);
        coinsSteady_ = coins == lastCoins_ ? coinsSteady_ + 1 : 0;
        lastCoins_ = coins;
        ++endFrames_;
        // The counters roll up first; a player reads the final sum, then goes on.
        if ((coins < 0 && endFrames_ < 600) || coinsSteady_ < 40) return;
        stats_.coinsShown = coins;
        if (m.victoryShown) {
            for (const SeenButton& b : seen.buttons)
                if (Contains(b.path, "WinPanal") && EndsWith(b.path, "NextButton")) {
                    Tap(b.rect.center(), b.path);
                    return;
                }
        }
        return;
    }
    if (m.reviveShown) {
        LiftFireFinger();
        for (const SeenButton& b : seen.buttons)
            if (Contains(b.path, "Chance") && !Contains(b.path, "Claim") &&
                (Contains(b.path, "NoThanks") || Contains(b.path, "Skip") ||
                 Contains(b.path, "Close"))) {
                Tap(b.rect.center(), b.path);
                return;
            }
        return;
    }
    // An offer before the first move (try packs, perk bullets): declined; perk bullets offered
    // free cannot be declined, so the fire bullets are taken.
    for (const char* answer : {"NoThanksButton", "PerkNoThanksButton", "FireBulletButton"})
        for (const SeenButton& b : seen.buttons)
            if (NameOf(b.path) == answer) {
                LiftFireFinger();
                Tap(b.rect.center(), b.path);
                return;
            }

    lastLook_ = LastLook{m.scopeUp,      m.zooming,        m.readyToAim,
                         m.bulletFlight, m.targets.size(), m.fieldOfView};
    const bool fingerDown = fingers_.count(kFireFinger) > 0;
    if (!fingerDown) {
        if (m.readyToAim && !m.bulletFlight && m.fireButton.width > 0) {
            // Grip the button's left edge: the drag then has the screen's width to the left and
            // its height upwards without crossing the cancel button above the fire button.
            const platform::Rect& f = m.fireButton;
            fingers_[kFireFinger] = {f.x + 8, f.y + f.height * 0.5f};
            aim_ = Aim::Gripping;
            aimFrames_ = 0;
        }
        return;
    }
    ++aimFrames_;
    if (m.bulletFlight || (!m.scopeUp && !m.readyToAim)) {
        // The player has moved on (or the view went away): let go.
        LiftFireFinger();
        wait_ = 10;
        return;
    }
    if (!m.scopeUp) {
        if (aimFrames_ > 30) {
            LiftFireFinger();
            wait_ = 30;
        }
        return;
    }
    // Hold until the zoom has ended and the press is long enough to fire.
    if (m.zooming || aimFrames_ < 15) return;
    aim_ = Aim::Steering;

    // A second finger in an edge zone turns the view for a few frames.
    if (zoneFinger_ > 0) {
        if (--zoneFinger_ == 0) {
            fingers_.erase(kZoneFinger);
            settleFrames_ = 0;
            burst_ = burstSent_ = {0, 0};
            burstMeasuring_ = false;
        }
        return;
    }

    seenTargets_ = m.targets;
    const SeenTarget* t = seen.FindTarget(target_);
    // A chest is a bonus: not worth long steering.
    const int patience = t && t->kind == TargetKind::Chest ? def_.targetPatienceFrames / 3
                                                           : def_.targetPatienceFrames;
    if (!t || !(t->inSight || (targetHead_ && t->headInSight)) || targetFrames_ > patience) {
        if (t && targetFrames_ > patience) givenUp_.insert(target_);
        t = Choose(m);
        if (!t && !givenUp_.empty()) {
            // Everything in sight was tried: try the enemies again (never the chests).
            std::erase_if(givenUp_, [&](uint64_t id) {
                const SeenTarget* g = seen.FindTarget(id);
                return !g || g->kind != TargetKind::Chest;
            });
            t = Choose(m);
        }
        target_ = t ? t->id : 0;
        targetFrames_ = 0;
        onTargetFrames_ = 0;
        burst_ = burstSent_ = {0, 0};
        burstMeasuring_ = false;
        settleFrames_ = 0;
        if (!t) return;
        targetHead_ =
            def_.headShots && t->kind == TargetKind::Enemy && t->headPoint && t->headInSight;
        lastScreen_ = targetHead_ ? t->headScreen : t->screen;
    }
    ++targetFrames_;
    if (targetHead_ && !t->headInSight) targetHead_ = false;
    const Vec2 aimAt = targetHead_ ? t->headScreen : t->screen;
    const Vec2 centre = seen.screenSize * 0.5f;
    const Vec2 error = aimAt - centre;
    const float moved = (aimAt - lastScreen_).Length();
    lastScreen_ = aimAt;

    // On target: the scope's centre covers it (and not a hostage) and the view is at rest.
    const bool covering = m.crosshair && *m.crosshair == t->kind && m.crosshairId == t->id;
    const float tolerance = targetHead_ ? 1.5f : 3.f;
    if (covering && error.Length() <= tolerance && moved < 0.5f) {
        if (++onTargetFrames_ >= 3) {
            fingers_.erase(kFireFinger);
            ++stats_.shots;
            aim_ = Aim::Idle;
            target_ = 0;
            wait_ = def_.afterShotFrames;
            return;
        }
        return;
    }
    onTargetFrames_ = 0;

    if (t->helicopter) {
        // A moving target: follow it a part of the way every frame.
        MoveFireFinger(
            m, Clamped(Vec2{error.x / gain_.x, error.y / gain_.y} * 0.25f, def_.fingerSpeed));
        return;
    }
    // Measured bursts: send the burst, wait for the view to settle, learn, send the rest.
    if (burst_.Length() > 0.01f) {
        const Vec2 step = Clamped(burst_, def_.fingerSpeed);
        MoveFireFinger(m, step);
        burst_ = burst_ - step;
        if (burst_.Length() < 0.01f) burst_ = {0, 0};
        settleFrames_ = 0;
        return;
    }
    if (moved > 0.2f && ++settleFrames_ < 40) return;
    if (burstMeasuring_) {
        const Vec2 travelled = burstStartScreen_ - aimAt;  // drag right moves the scene left
        auto learn = [](float& gain, float sent, float seenMove) {
            if (std::fabs(sent) < 4.f) return;
            const float g = seenMove / sent;
            if (g > 0.05f && g < 20.f) gain = g;
        };
        learn(gain_.x, burstSent_.x, travelled.x);
        learn(gain_.y, burstSent_.y, travelled.y);
        burstMeasuring_ = false;
    }
    burst_ = {error.x / gain_.x, error.y / gain_.y};
    // Small corrections go in full; large ones in most of the way, then a measured rest.
    if (burst_.Length() > 40.f) burst_ = burst_ * 0.85f;
    burstSent_ = burst_;
    burstStartScreen_ = aimAt;
    burstMeasuring_ = true;
    settleFrames_ = 0;
}

const SeenTarget* Bot::Choose(const SeenMission& m) {
    const SeenTarget* best = nullptr;
    float bestScore = -1e9f;
    int liveEnemies = 0;
    for (const SeenTarget& t : m.targets)
        if (t.kind == TargetKind::Enemy) ++liveEnemies;
    const float centreX = 640, centreY = 360;
    for (const SeenTarget& t : m.targets) {
        if (!t.inSight || givenUp_.count(t.id)) continue;
        float kills = 0;
        switch (t.kind) {
            case TargetKind::Enemy:
                kills = 1;
                break;
            case TargetKind::Explosive:
                if (t.wouldHurtHostages > 0 || t.wouldKill < 2) continue;
                kills = static_cast<float>(t.wouldKill);
                break;
            case TargetKind::Support:
                if (t.wouldHurtHostages > 0 || t.wouldKill < 1) continue;
                kills = static_cast<float>(t.wouldKill) + 0.5f;
                break;
            case TargetKind::Chest:
                // Worth a bullet only when bullets are to spare; first, since the kill sends the
                // player on and the chest stays behind.
                if (!def_.chests || (m.bullets && *m.bullets <= liveEnemies + 1)) continue;
                // Only one near the centre of the scope: the drag reaches it.
                if (std::hypot(t.screen.x - centreX, t.screen.y - centreY) > 200) continue;
                kills = 1.5f;
                break;
            case TargetKind::Hostage:
                continue;
        }
        const float off = std::hypot(t.screen.x - centreX, t.screen.y - centreY);
        const float score = kills * 10000.f - off;
        if (score > bestScore) bestScore = score, best = &t;
    }
    return best;
}

bool Bot::Safe(const SeenMission& m, Vec2 p) const {
    const float margin = 6;
    if (p.x < margin || p.y < margin || p.x > 1280 - margin || p.y > 720 - margin) return false;
    auto inside = [](const platform::Rect& r, Vec2 q, float grow) {
        return r.width > 0 && q.x >= r.x - grow && q.x <= r.xMax() + grow && q.y >= r.y - grow &&
               q.y <= r.yMax() + grow;
    };
    if (inside(m.cancelButton, p, 24)) return false;
    if (inside(m.leftZone, p, 8) || inside(m.rightZone, p, 8)) return false;
    return true;
}

void Bot::MoveFireFinger(const SeenMission& m, Vec2 step) {
    Vec2& at = fingers_[kFireFinger];
    for (Vec2 s : {step, Vec2{step.x, 0}, Vec2{0, step.y}}) {
        if (s.Length() < 0.001f) continue;
        if (Safe(m, at + s)) {
            at = at + s;
            return;
        }
    }
    // Blocked. Beside the cancel button: go round it to the left (the yaw this adds is taken
    // back by the next burst). At a side of the screen: the edge zone on that side turns on.
    const bool nearCancel = m.cancelButton.width > 0 && at.x > m.cancelButton.x - 60;
    if (step.y > 0 && nearCancel && Safe(m, at + Vec2{-def_.fingerSpeed, 0})) {
        at = at + Vec2{-def_.fingerSpeed, 0};
        return;
    }
    if (std::fabs(step.x) > 0.5f) {
        const platform::Rect& zone = step.x > 0 ? m.rightZone : m.leftZone;
        if (zone.width > 0) {
            fingers_[kZoneFinger] = zone.center();
            zoneFinger_ = 1;
            burst_ = {0, 0};
        }
    }
}

}  // namespace game::autoplay
