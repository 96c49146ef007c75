// kit_enums.h: the kit's enumerations that cross the facade, with their fixed values.
//
// The values are part of the kit's interface (scene files and the analytics vocabulary store them
// as numbers), so they are spelled out. The ads manager's own enumerations (loading order, banner
// size, network of an interstitial) live here too, next to the ones the facade passes on.
#pragma once

namespace KorvaneMediation {

enum class BannerType : int {
    NONE = 0,
    SimpleBanner = 1,
    SqaureBanner = 2,
    Both = 3,
};

enum class BannerPosition : int {
    TopCenter = 0,
    BottomCenter = 1,
    TopLeft = 2,
    TopRight = 3,
    Center = 4,
};

/// Which network an interstitial request asks first: Admob only, or the mediation network first.
enum class InterstitialType : int {
    Admob = 0,
    Mediation = 1,
};

/// One step of the ads manager's loading order: a network and a format.
enum class AdsLoadingOrder : int {
    AdmobBanner = 0,
    AdmobSqaureBanner = 1,
    AdmobInterstitial = 2,
    AdmobRewardedVideo = 3,
    AdmobRewardedInterstitial = 4,
    MaxBanner = 5,
    MaxSqaureBanner = 6,
    MaxInterstitial = 7,
    MaxRewardedVideo = 8,
};

/// The plain banner's size on either network.
enum class BannerSize : int {
    Adaptive = 0,
    Simple_320x50 = 1,
};

/// Which network served an ad (the analytics router's tag).
enum class AdsType : int {
    Admob = 0,
    Mediation = 1,
};

/// Outcome of a level end.
enum class MissionOverValue : int {
    Win = 0,
    lose = 1,
};

}  // namespace KorvaneMediation
