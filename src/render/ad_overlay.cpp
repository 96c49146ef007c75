/*
 * Draws labelled test ads, banners first and then a full-screen ad card, from the state held by
 * the services module's ad surface, and passes presses of the close button back to that surface.
 * Draw computes the close button's rectangle on each call and keeps it in two fields. TapAt tests
 * the one from the latest Draw, while the next Draw checks newly begun touches against the other.
 * Without a services module nothing is drawn or pressed.
 */
#include "render/ad_overlay.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/camera/screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render_model/sprite_library.h"
#include "platform/services/ad_show_surface.h"
#include "platform/services/services.h"
#include "render/ui_renderer.h"

namespace render {

using platform::Color;
using platform::Rect;
using platform::Text;

namespace {

// A value that matches none of the cases gets the plain "Test Ad" title.
std::string KindTitle(platform::FullScreenAdKind kind) {
    switch (kind) {
        case platform::FullScreenAdKind::Interstitial:
            return "Test Interstitial";
        case platform::FullScreenAdKind::Rewarded:
            return "Test Rewarded Video";
        case platform::FullScreenAdKind::RewardedInterstitial:
            return "Test Rewarded Interstitial";
        case platform::FullScreenAdKind::AppOpen:
            return "Test App-Open Ad";
    }
    return "Test Ad";
}

// A radius of 0 selects the square "box" shape, which the banner strip and the full-screen
// backdrop use to fill their rectangles right into the corners.
platform::SpriteDef Box(Color top, Color bottom, float radius = 0.12f, bool shadow = false) {
    platform::SpriteDef d;
    d.shape = radius > 0 ? "rounded" : "box";
    d.radius = radius;
    d.top = top;
    d.bottom = bottom;
    d.shadow = shadow;
    return d;
}

}  // namespace

bool AdOverlay::fullScreenShown() const {
    auto* services = engine_.FindModule<platform::Services>();
    return services && services->adSurface().fullScreen().has_value();
}

// An empty rectangle means the last Draw showed no close button, so the tap is refused before the
// surface is asked. Otherwise the result is whatever PressClose reports.
bool AdOverlay::TapAt(platform::Vec2 p) {
    if (close_.width <= 0 || !close_.Contains(p)) return false;
    auto* services = engine_.FindModule<platform::Services>();
    return services && services->adSurface().PressClose();
}

void AdOverlay::Draw(UiRenderer& ui, int width, int height) {
    auto* services = engine_.FindModule<platform::Services>();
    // Cleared before the early return, so TapAt cannot hit a button left over from an earlier
    // frame.
    close_ = {};
    if (!services) return;
    platform::AdShowSurface& surface = services->adSurface();
    // A touch that began this frame (from the window or a script) on the close button drawn
    // last frame presses it.
    if (lastClose_.width > 0)
        for (const platform::Touch& t : engine_.Module<platform::Input>().touches())
            if (t.phase == platform::TouchPhase::Began && lastClose_.Contains(t.position))
                surface.PressClose();
    lastClose_ = {};
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // Pixels per density-independent unit: 160 dpi gives 1, 320 dpi gives 2.
    const float dp = engine_.Module<platform::Screen>().dpi() / 160.f;
    const float u = std::min(W, H) / 720.f;  // layout unit: the shorter side of a 1280x720 screen
    ui.Begin(width, height);

    // Banners go first because the full-screen backdrop is opaque and must cover them.
    for (const platform::ShownBanner& b : surface.banners()) {
        platform::AdRect r = platform::BannerRect(b, W / dp, H / dp);
        // BannerRect works in dp with y growing downwards, while drawing uses pixels with y
        // growing upwards, hence the flip. With dp = 2 and H = 720, a banner at y 0 and 50 high
        // gets a bottom edge of 720 - 100 = 620 and touches the top of the screen.
        Rect px{r.x * dp, H - (r.y + r.height) * dp, r.width * dp, r.height * dp};
        ui.Sprite(px, Box({0.97f, 0.97f, 0.98f, 1}, {0.86f, 0.88f, 0.92f, 1}, 0), {1, 1, 1, 1});
        Rect badge{px.x + 6 * u, px.y + px.height - 26 * u, 64 * u, 20 * u};
        ui.Sprite(badge, Box({1, 0.78f, 0.1f, 1}, {0.95f, 0.62f, 0.05f, 1}, 0.3f), {1, 1, 1, 1});
        ui.Label("Test Ad", badge, static_cast<int>(13 * u), {0.1f, 0.1f, 0.1f, 1},
                 Text::Alignment::MiddleCenter, true, false);
        std::string label =
            b.loaded ? fmt::format("{} {} ({})", b.square ? "Medium rectangle" : "Banner",
                                   platform::AdNetworkIdName(b.network), b.adUnit)
                     : std::string("Loading...");
        ui.Label(label, {px.x + 80 * u, px.y, px.width - 90 * u, px.height},
                 static_cast<int>(std::clamp(px.height * 0.3f, 10.f, 22.f * u)),
                 {0.15f, 0.18f, 0.24f, 1}, Text::Alignment::MiddleLeft, false, false);
    }

    auto ad = surface.fullScreen();
    if (ad) {
        ui.Sprite({0, 0, W, H}, Box({0.1f, 0.12f, 0.2f, 1}, {0.02f, 0.03f, 0.06f, 1}, 0),
                  {1, 1, 1, 1});
        // The "creative": a card with a play button, as a test video would look.
        Rect card{W * 0.5f - 420 * u, H * 0.5f - 190 * u, 840 * u, 380 * u};
        ui.Sprite(card, Box({0.22f, 0.42f, 0.85f, 1}, {0.1f, 0.2f, 0.55f, 1}, 0.06f, true),
                  {1, 1, 1, 1});
        platform::SpriteDef play;
        play.shape = "circle";
        play.top = {1, 1, 1, 0.95f};
        play.bottom = {0.88f, 0.9f, 0.95f, 0.95f};
        play.icon = ad->rewarded ? "gift" : "play";
        play.iconColor = {0.15f, 0.3f, 0.75f, 1};
        play.iconScale = 0.5f;
        play.shadow = true;
        // Sits 35 units above the card's centre, between the info line and the title. At 1280x720
        // the circle spans y 340 to 450, the info line ends at 230 and the title starts at 460.
        ui.Sprite({card.x + card.width * 0.5f - 55 * u, card.y + card.height * 0.5f - 20 * u,
                   110 * u, 110 * u},
                  play, {1, 1, 1, 1});
        ui.Label(KindTitle(ad->kind), {card.x, card.y + card.height - 90 * u, card.width, 70 * u},
                 static_cast<int>(44 * u), {1, 1, 1, 1}, Text::Alignment::MiddleCenter, true);
        std::string info =
            fmt::format("{}  |  placement {}  |  unit {}", platform::AdNetworkIdName(ad->network),
                        ad->placement.empty() ? "-" : ad->placement, ad->adUnit);
        ui.Label(info, {card.x, card.y + 20 * u, card.width, 40 * u}, static_cast<int>(20 * u),
                 {0.85f, 0.9f, 1, 1}, Text::Alignment::MiddleCenter);
        Rect badge{24 * u, H - 56 * u, 120 * u, 36 * u};
        ui.Sprite(badge, Box({1, 0.78f, 0.1f, 1}, {0.95f, 0.62f, 0.05f, 1}, 0.3f), {1, 1, 1, 1});
        ui.Label("TEST AD", badge, static_cast<int>(20 * u), {0.1f, 0.1f, 0.1f, 1},
                 Text::Alignment::MiddleCenter, true, false);
        // The first matching case wins, so a rewarded ad with time left shows the reward countdown
        // even if closing is already offered. Rounding up turns 4.2 into 5 and 0.3 into 1, so the
        // countdown never reads 0 while time remains.
        std::string status;
        if (ad->rewarded && ad->rewardEarned)
            status = "Reward earned";
        else if (ad->rewarded && ad->secondsLeft > 0)
            status = fmt::format("Reward in {} s", static_cast<int>(std::ceil(ad->secondsLeft)));
        else if (!ad->closeOffered && ad->secondsLeft > 0)
            status = fmt::format("Close in {} s", static_cast<int>(std::ceil(ad->secondsLeft)));
        if (!status.empty())
            ui.Label(status, {W - 360 * u, H - 60 * u, 250 * u, 44 * u}, static_cast<int>(24 * u),
                     {1, 1, 1, 0.9f}, Text::Alignment::MiddleRight, true);
        if (ad->closeOffered) {
            // At 1280x720 this covers x 1190 to 1256 and y 630 to 696. The status text ends at x
            // 1170, leaving it clear of the button.
            close_ = {W - 90 * u, H - 90 * u, 66 * u, 66 * u};
            platform::SpriteDef x;
            x.shape = "circle";
            x.top = {0.2f, 0.22f, 0.26f, 0.95f};
            x.bottom = {0.08f, 0.09f, 0.11f, 0.95f};
            x.border = {1, 1, 1, 0.9f};
            x.borderWidth = 2;
            x.icon = "close";
            x.iconScale = 0.45f;
            x.shadow = true;
            ui.Sprite(close_, x, {1, 1, 1, 1});
        }
    }
    // Stays empty when no button was drawn, so the next Draw ignores touches there.
    lastClose_ = close_;
    ui.End();
}

}  // namespace render
