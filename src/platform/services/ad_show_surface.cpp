/*
 * Joins the two ad networks into one view and turns banner anchors into screen rectangles. The
 * surface holds only references to both networks and no state of its own, so each query reads them
 * afresh and both must outlive it. Queries and close or reward actions try the first network, then
 * the mediation one, while placements go to the one network named.
 */
#include "platform/services/ad_show_surface.h"

#include "platform/core/enum_names.h"
#include "platform/services/first_ad_network_stand_in.h"
#include "platform/services/mediation_network_stand_in.h"
#include "platform/services/service_names.h"

namespace platform {

std::string_view AdNetworkIdName(AdNetworkId network) {
    return network == AdNetworkId::First ? service_names::kFirstAdNetwork
                                         : service_names::kMediationNetwork;
}

namespace {

constexpr EnumNames<FullScreenAdKind, 4> kFullScreenAdKindNames = {{
    {FullScreenAdKind::Interstitial, "Interstitial"},
    {FullScreenAdKind::Rewarded, "Rewarded"},
    {FullScreenAdKind::RewardedInterstitial, "RewardedInterstitial"},
    {FullScreenAdKind::AppOpen, "AppOpen"},
}};

constexpr EnumNames<AdAnchor, 9> kAdAnchorNames = {{
    {AdAnchor::TopLeft, "TopLeft"},
    {AdAnchor::TopCenter, "TopCenter"},
    {AdAnchor::TopRight, "TopRight"},
    {AdAnchor::CenterLeft, "CenterLeft"},
    {AdAnchor::Center, "Center"},
    {AdAnchor::CenterRight, "CenterRight"},
    {AdAnchor::BottomLeft, "BottomLeft"},
    {AdAnchor::BottomCenter, "BottomCenter"},
    {AdAnchor::BottomRight, "BottomRight"},
}};

}  // namespace

std::string_view FullScreenAdKindName(FullScreenAdKind kind) {
    return NameIn(kFullScreenAdKindNames, kind);
}

std::string_view AdAnchorName(AdAnchor anchor) {
    return NameIn(kAdAnchorNames, anchor);
}

AdRect BannerRect(const ShownBanner& banner, float screenWidth, float screenHeight) {
    AdRect r;
    // Full width replaces the banner's own width before any position is worked out, so centring
    // and right alignment use the final width.
    r.width = banner.fullWidth ? screenWidth : banner.width;
    r.height = banner.height;
    // A point wins over the anchor and is used as given, without clamping to the screen.
    if (banner.point) {
        r.x = banner.point->first;
        r.y = banner.point->second;
        return r;
    }
    // AdAnchor lists the nine places row by row, top to bottom, each row left to right.
    const int place = static_cast<int>(banner.anchor);
    // A 320x50 BottomCenter banner (value 7) on a 400x800 screen takes column 7 % 3 = 1 and row 7
    // / 3 = 2, giving x = 40 and y = 750. A banner wider than the screen gets a negative x when
    // centred or right-aligned.
    const float xs[3] = {0, (screenWidth - r.width) / 2, screenWidth - r.width};
    const float ys[3] = {0, (screenHeight - r.height) / 2, screenHeight - r.height};
    r.x = xs[place % 3];
    r.y = ys[place / 3];
    return r;
}

AdShowSurface::AdShowSurface(FirstAdNetworkStandIn& first, MediationNetworkStandIn& mediation)
    : first_(first), mediation_(mediation) {}

std::optional<ShownFullScreenAd> AdShowSurface::fullScreen() const {
    if (auto ad = first_.shownAd()) return ad;
    return mediation_.shownAd();
}

std::vector<ShownBanner> AdShowSurface::banners() const {
    std::vector<ShownBanner> out = first_.shownBanners();
    for (ShownBanner& b : mediation_.shownBanners())
        out.push_back(std::move(b));
    return out;
}

bool AdShowSurface::PressClose() {
    // The mediation network is asked only when the first returns false, so one press is accepted
    // by at most one network.
    return first_.PressClose() || mediation_.PressClose();
}

bool AdShowSurface::GrantReward() {
    return first_.GrantShowingReward() || mediation_.GrantShowingReward();
}

bool AdShowSurface::Close(bool withReward) {
    return first_.CloseShowing(withReward) || mediation_.CloseShowing(withReward);
}

void AdShowSurface::AnnouncePlacement(AdNetworkId network, std::string placement) {
    if (network == AdNetworkId::First)
        first_.AnnouncePlacement(std::move(placement));
    else
        mediation_.AnnouncePlacement(std::move(placement));
}

}  // namespace platform
